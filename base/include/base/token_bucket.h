// A token bucket: holds at most `burst` tokens, refilled continuously at `perSecond`; each
// allowed event takes one. Not thread-safe; a caller sharing one between threads locks it.
#pragma once

#include <chrono>

namespace base {

class TokenBucket {
public:
    using Clock = std::chrono::steady_clock;

    // Starts full. `burst` is at least one token and `perSecond` is not negative (0: the
    // burst is all there ever is).
    TokenBucket(double perSecond, double burst, Clock::time_point now);

    // Takes one token when a whole one is there. A clock read earlier than the last one
    // refills nothing.
    bool TryTake(Clock::time_point now);

    // True when the bucket has refilled completely by `now`: forgetting it then loses nothing.
    bool IsFull(Clock::time_point now) const;

private:
    double TokensAt(Clock::time_point now) const;

    double perSecond_;
    double burst_;
    double tokens_;
    Clock::time_point refilled_;
};

}  // namespace base
