/*
 * Checks that colours with six or eight hex digits are read in either letter case, and that other
 * texts give no value.
 */
#include <gtest/gtest.h>

#include "base/hex_color.h"

namespace {

TEST(HexColorTest, ReadsBothFormsAndRefusesEverythingElse) {
    const auto opaque = base::ParseHexColor("#FF8000");
    ASSERT_TRUE(opaque);
    // Each pair of digits is divided by 255, so 80 gives 128 / 255, not exactly one half. Without
    // a fourth pair alpha is 1.
    EXPECT_EQ(*opaque, (std::array<float, 4>{1.0f, 128 / 255.0f, 0.0f, 1.0f}));
    const auto clear = base::ParseHexColor("#00ff0080");
    ASSERT_TRUE(clear);
    EXPECT_EQ(*clear, (std::array<float, 4>{0.0f, 1.0f, 0.0f, 128 / 255.0f}));

    for (const char* bad :
         {"", "#", "FF8000", "#FF800", "#FF80000", "#FF8000000", "#GG8000", "#FF 000", "red"}) {
        EXPECT_FALSE(base::ParseHexColor(bad)) << '"' << bad << '"';
    }
}

}  // namespace
