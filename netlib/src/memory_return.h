// Hands the heap that departed peers freed back to the system. The C library keeps freed memory
// for reuse, so after a crowd leaves, or a peer's queued data is dropped, the process would stay
// at its peak size.
#pragma once

#include <chrono>

namespace netlib {

class MemoryReturn {
public:
    void NoteDeparture() { departed_ = true; }
    // Trims at most once an interval, and only after a departure.
    void MaybeTrim(std::chrono::steady_clock::time_point now);

private:
    static constexpr std::chrono::seconds kInterval{5};
    bool departed_ = false;
    std::chrono::steady_clock::time_point lastTrim_{};
};

}  // namespace netlib
