// A token bucket: at most `messages` in any `seconds`, refilled continuously.
#pragma once

#include <chrono>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(int messages, int seconds)
        : capacity_(messages),
          perSecond_(static_cast<double>(messages) / seconds),
          tokens_(messages) {}

    // Takes one token when there is one.
    bool Allow(Clock::time_point now) {
        const double elapsed = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        tokens_ = std::min<double>(capacity_, tokens_ + elapsed * perSecond_);
        if (tokens_ < 1) {
            return false;
        }
        tokens_ -= 1;
        return true;
    }

private:
    double capacity_;
    double perSecond_;
    double tokens_;
    Clock::time_point last_ = Clock::now();
};

}  // namespace server
