// The script mode: one connection driven by lines of a script, every arrival printed as a JSON
// line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "netlib/value.h"

namespace netcli {

struct ScriptTarget {
    std::string host;
    std::uint16_t port = 0;
    std::string password;
    netlib::Values login;
};

// Exit codes of the script mode.
enum class ScriptOutcome : int {
    Done = 0,
    WaitTimedOut = 1,
    BadScript = 2,
    ConnectFailed = 3,
};

ScriptOutcome RunScript(const ScriptTarget& target, std::istream& script, std::ostream& out,
                        std::ostream& err);

}  // namespace netcli
