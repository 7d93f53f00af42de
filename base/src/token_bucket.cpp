/*
 * Works out refills on demand from the time since refilled_, so no timer is needed.
 */
#include "base/token_bucket.h"

#include <algorithm>

#include "base/check.h"

namespace base {

TokenBucket::TokenBucket(double perSecond, double burst, Clock::time_point now)
    : perSecond_(perSecond), burst_(burst), tokens_(burst), refilled_(now) {
    CHECK(perSecond >= 0);
    CHECK(burst >= 1);
}

double TokenBucket::TokensAt(Clock::time_point now) const {
    const std::chrono::duration<double> elapsed = now - refilled_;
    // At 2 tokens a second, 0.5 s adds one, capped at burst_.
    return std::min(burst_, tokens_ + std::max(0.0, elapsed.count()) * perSecond_);
}

bool TokenBucket::TryTake(Clock::time_point now) {
    tokens_ = TokensAt(now);
    // Never moves back, or the same interval would be refilled twice.
    refilled_ = std::max(refilled_, now);
    if (tokens_ < 1) {
        return false;
    }
    tokens_ -= 1;
    return true;
}

bool TokenBucket::IsFull(Clock::time_point now) const {
    return TokensAt(now) >= burst_;
}

}  // namespace base
