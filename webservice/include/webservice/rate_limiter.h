#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include "base/token_bucket.h"

namespace webservice {

// A token bucket per client address.
class RateLimiter {
public:
    using Clock = base::TokenBucket::Clock;

    RateLimiter(double perSecond, double burst);

    // False when the address has used up its allowance; 0 per second allows everything.
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    void Prune(Clock::time_point now);

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, base::TokenBucket> buckets_;
    Clock::time_point lastPrune_{};
};

}  // namespace webservice
