// The outermost frame of every program.
#pragma once

#include <string_view>

namespace base {

using ProgramBody = int (*)(int argc, char** argv);

// Runs a program's body; an exception that escapes it ends the program with status 1 and the
// line "PROGRAM: fatal: WHAT" on standard error instead of an abort.
int RunProgram(std::string_view program, int argc, char** argv, ProgramBody body) noexcept;

}  // namespace base
