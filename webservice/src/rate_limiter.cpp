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
    auto [found, added] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = found->second;
    if (!added) {
        const std::chrono::duration<double> elapsed = now - bucket.refilled;
        bucket.tokens = std::min(burst_, bucket.tokens + elapsed.count() * perSecond_);
        bucket.refilled = now;
    }
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::Prune(Clock::time_point now) {
    // A bucket that has refilled completely is the same as no bucket.
    const std::chrono::duration<double> full(burst_ / perSecond_);
    if (now - lastPrune_ < std::chrono::seconds(1)) {
        return;
    }
    lastPrune_ = now;
    std::erase_if(buckets_, [&](const auto& entry) { return now - entry.second.refilled > full; });
}

}  // namespace webservice
