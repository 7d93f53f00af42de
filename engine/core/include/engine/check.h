// An always-on check for the engine's own invariants (not for outside input, which
// goes through result types). A failed check logs and aborts, in every build type.
#pragma once

#include <source_location>

namespace engine {

[[noreturn]] void CheckFailed(const char* expression, std::source_location where);

}  // namespace engine

#define ENGINE_CHECK(expr)                                                          \
    do {                                                                            \
        if (!(expr)) ::engine::CheckFailed(#expr, std::source_location::current()); \
    } while (false)
