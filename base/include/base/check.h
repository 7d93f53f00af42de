// CHECK(condition): an always-on check for our own invariants, in every build type. A failed
// check logs the expression with its file and line, flushes the log and aborts. Outside input
// never reaches a CHECK; it goes through Result.
#pragma once

#include <source_location>

namespace base {

[[noreturn]] void CheckFailed(const char* expression, std::source_location where);

}  // namespace base

#define CHECK(condition)                                                      \
    do {                                                                      \
        if (!(condition)) [[unlikely]]                                        \
            ::base::CheckFailed(#condition, std::source_location::current()); \
    } while (false)
