// The script mode: one connection driven by the lines of a script, every arrival printed as a
// JSON line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "netlib/value.h"
#include "script_lines.h"

namespace netcli {

struct ScriptTarget {
    std::string host;
    std::uint16_t port = 0;
    std::string password;
    netlib::Values login;
    // How long the connection and the login may take before the run gives up.
    double connectTimeoutSeconds = 3;
};

// Exit codes of the script mode (and 2 for bad options).
enum class ScriptOutcome : int {
    Done = 0,
    WaitTimedOut = 1,
    BadScript = 2,
    ConnectFailed = 3,
    // The server closed the connection, or it was lost, when the script was not waiting for it.
    Disconnected = 4,
};

ScriptOutcome RunScript(const ScriptTarget& target, const std::vector<ScriptLine>& script,
                        std::ostream& out, std::ostream& err);

}  // namespace netcli
