/*
 * Draws 64 secrets of 16 bytes each and checks their form, two hex digits a byte, that none
 * repeats, and that zero bytes give an empty string.
 */
#include "engine/secret.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SecretTest, DrawsTheAskedBytesAsLowercaseHexAndNeverTheSameTwice) {
    std::set<std::string> drawn;
    for (int i = 0; i < 64; ++i) {
        const std::string secret = engine::DrawSecretHex(16);
        ASSERT_EQ(secret.size(), 32u);
        EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos) << secret;
        drawn.insert(secret);
    }
    EXPECT_EQ(drawn.size(), 64u);
    EXPECT_EQ(engine::DrawSecretHex(0), "");
}

}  // namespace
