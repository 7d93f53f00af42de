// An always-on check for netlib's own invariants (outside input goes through Result instead). A
// failed check logs and aborts, in every build type.
#pragma once

#include <source_location>

namespace netlib {

[[noreturn]] void CheckFailed(const char* expression, std::source_location where);

}  // namespace netlib

#define NETLIB_CHECK(expr)                                                          \
    do {                                                                            \
        if (!(expr)) ::netlib::CheckFailed(#expr, std::source_location::current()); \
    } while (false)
