// The token bucket behind chat and request limits: burst, steady refill, and odd clocks.
#include <gtest/gtest.h>

#include <chrono>

#include "base/token_bucket.h"
#include "stderr_log.h"

namespace {

using base::TokenBucket;
using std::chrono::milliseconds;
using std::chrono::seconds;

const TokenBucket::Clock::time_point kStart{seconds(1000)};

int TakeAll(TokenBucket& bucket, TokenBucket::Clock::time_point now) {
    int taken = 0;
    while (bucket.TryTake(now) && taken < 1000) {
        ++taken;
    }
    return taken;
}

TEST(TokenBucketTest, AllowsTheBurstAtOnceThenRefusesUntilItRefills) {
    TokenBucket bucket(2, 5, kStart);  // two a second, five at once
    EXPECT_EQ(TakeAll(bucket, kStart), 5);
    EXPECT_FALSE(bucket.TryTake(kStart + milliseconds(499)));
    EXPECT_TRUE(bucket.TryTake(kStart + milliseconds(500)));
    EXPECT_FALSE(bucket.TryTake(kStart + milliseconds(500)));
    // Three seconds refill six tokens, but the bucket holds five.
    EXPECT_EQ(TakeAll(bucket, kStart + milliseconds(3500)), 5);
}

TEST(TokenBucketTest, RefillsContinuouslyAcrossPartialTokens) {
    TokenBucket bucket(1, 1, kStart);
    ASSERT_TRUE(bucket.TryTake(kStart));
    // Refused looks do not lose the part of a token gathered so far.
    EXPECT_FALSE(bucket.TryTake(kStart + milliseconds(400)));
    EXPECT_FALSE(bucket.TryTake(kStart + milliseconds(800)));
    EXPECT_TRUE(bucket.TryTake(kStart + milliseconds(1000)));
}

TEST(TokenBucketTest, AClockThatGoesBackRefillsNothing) {
    TokenBucket bucket(1, 2, kStart);
    EXPECT_EQ(TakeAll(bucket, kStart), 2);
    EXPECT_FALSE(bucket.TryTake(kStart - seconds(10)));
    // The earlier reading did not move the refill point back: one second after the start
    // gives one token, not eleven.
    EXPECT_EQ(TakeAll(bucket, kStart + seconds(1)), 1);
}

TEST(TokenBucketTest, ZeroRateGivesOnlyTheBurst) {
    TokenBucket bucket(0, 3, kStart);
    EXPECT_EQ(TakeAll(bucket, kStart), 3);
    EXPECT_FALSE(bucket.TryTake(kStart + seconds(3600)));
}

TEST(TokenBucketTest, IsFullOnceEverythingTakenHasComeBack) {
    TokenBucket bucket(4, 2, kStart);
    EXPECT_TRUE(bucket.IsFull(kStart));
    ASSERT_EQ(TakeAll(bucket, kStart), 2);
    EXPECT_FALSE(bucket.IsFull(kStart + milliseconds(250)));
    EXPECT_TRUE(bucket.IsFull(kStart + milliseconds(500)));
}

using TokenBucketDeathTest = StderrLogTest;

TEST_F(TokenBucketDeathTest, ABucketThatCouldNeverAllowAnythingIsABug) {
    EXPECT_DEATH(TokenBucket(1, 0.5, kStart), "check failed: burst >= 1");
    EXPECT_DEATH(TokenBucket(-1, 1, kStart), "check failed: perSecond >= 0");
}

}  // namespace
