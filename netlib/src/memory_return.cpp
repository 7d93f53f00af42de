#include "memory_return.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace netlib {

void MemoryReturn::MaybeTrim(std::chrono::steady_clock::time_point now) {
    if (!departed_ || now - lastTrim_ < kInterval) {
        return;
    }
    departed_ = false;
    lastTrim_ = now;
#if defined(__GLIBC__)
    // Some hundred microseconds, a few milliseconds after a large departure (measured).
    malloc_trim(0);
#endif
}

}  // namespace netlib
