// The lines of a netcli script, read and checked whole before any connection is made.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "base/result.h"
#include "netlib/value.h"

namespace netcli {

struct ScriptLine {
    enum class Kind { Send, State, Wait, Sleep };

    Kind kind = Kind::Sleep;
    // Line number in the script, from 1, for messages.
    int number = 0;
    // Send and State: "lobby", "room", "fighter" or a view number.
    std::string view;
    // Send: the procedure. Wait: a procedure name, "created:TEMPLATE", "removed", "state",
    // "connected" or "disconnected".
    std::string name;
    netlib::Values values;
    // Wait: the timeout. Sleep: the time to keep receiving.
    double seconds = 0;
};

// Comments and blank lines are left out; reading stops at the first "quit". The error names
// the line: "line 3: unknown command 'sned'".
base::Result<std::vector<ScriptLine>> ReadScript(std::istream& script);

}  // namespace netcli
