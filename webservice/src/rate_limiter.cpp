/*
 * Allows or refuses each request from a token bucket kept per address under one mutex; a rate of
 * zero or less turns limiting off.
 */
#include "webservice/rate_limiter.h"

#include <algorithm>

namespace webservice {
namespace {
constexpr std::size_t kPruneAbove = 4096;
}

RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)) {}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    if (perSecond_ <= 0) {
        return true;
    }
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kPruneAbove) {
        Prune(now);
    }
    return buckets_.try_emplace(address, perSecond_, burst_, now).first->second.TryTake(now);
}

void RateLimiter::Prune(Clock::time_point now) {
    // Pruning walks every bucket while Allow holds the mutex, so it happens at most once a second
    // however many calls arrive.
    if (now - lastPrune_ < std::chrono::seconds(1)) {
        return;
    }
    lastPrune_ = now;
    // A bucket that has refilled completely is the same as no bucket.
    std::erase_if(buckets_, [&](const auto& entry) { return entry.second.IsFull(now); });
}

}  // namespace webservice
