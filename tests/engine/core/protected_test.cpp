/*
 * Checks that a Protected value reads back as stored while its raw form differs from the plain
 * one, that a change to the raw form is noticed, and that copies share no state.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/protected.h"

namespace engine {
namespace {

TEST(ProtectedTest, HoldsEveryKindMaskedAndNoticesTampering) {
    Protected<int32_t> number(12345);
    Protected<float> fraction(0.75f);
    Protected<bool> flag(true);
    Protected<std::string> text("secret name");

    EXPECT_EQ(number.Get(), 12345);
    EXPECT_EQ(fraction.Get(), 0.75f);
    EXPECT_TRUE(flag.Get());
    EXPECT_EQ(text.Get(), "secret name");
    EXPECT_NE(text.MaskedBytes(), "secret name");
    int32_t plain = 12345;
    EXPECT_NE(std::memcmp(&number.MaskedBits(), &plain, sizeof plain), 0);

    // Flips one bit behind the back of Set. A later Set stores a fresh value and makes the number
    // authentic again.
    number.MaskedBits() ^= 1;
    text.MaskedBytes()[0] ^= 1;
    EXPECT_FALSE(number.IsAuthentic());
    EXPECT_FALSE(text.IsAuthentic());
    EXPECT_TRUE(fraction.IsAuthentic());

    number.Set(7);
    EXPECT_TRUE(number.IsAuthentic());
    EXPECT_EQ(number.Get(), 7);
}

TEST(ProtectedTest, CopiesAreIndependent) {
    Protected<int32_t> a(1);
    Protected<int32_t> b = a;
    b.Set(2);
    EXPECT_EQ(a.Get(), 1);
    EXPECT_EQ(b.Get(), 2);
}

}  // namespace
}  // namespace engine
