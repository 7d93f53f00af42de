/*
 * Calls the body inside handlers that turn an escaping exception into a message and status 1;
 * otherwise the body's own status is returned.
 */
#include "base/program_main.h"

#include <cstdio>
#include <exception>

namespace base {
namespace {

// Plain stdio: reporting must not throw in turn.
int Fatal(std::string_view program, const char* what) noexcept {
    // A string_view need not be null-terminated, so its length is passed.
    std::fprintf(stderr, "%.*s: fatal: %s\n", static_cast<int>(program.size()), program.data(),
                 what);
    return 1;
}

}  // namespace

int RunProgram(std::string_view program, int argc, char** argv, ProgramBody body) noexcept {
    try {
        return body(argc, argv);
    } catch (const std::exception& error) {
        return Fatal(program, error.what());
    } catch (...) {
        return Fatal(program, "unknown error");
    }
}

}  // namespace base
