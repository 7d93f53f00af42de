/*
 * Tests EasyInt, an integer that can tell whether its stored bits were changed from outside its
 * own methods. Tests flip bits through MaskedBits and then check which value is read, which
 * operations are refused and how the number becomes authentic again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/frame/easy_int.h"

namespace {

using EasyTool::EasyInt;

TEST(EasyIntTest, ArithmeticKeepsTheValueAuthentic) {
    EasyInt value(100);
    value.IncreaseValue("25");
    EXPECT_EQ(value.GetValue(), 125);
    EXPECT_TRUE(value.IsAuthenticValue());
    value.DecreaseValue(EasyInt(30));
    EXPECT_EQ(value.GetValue(), 95);
    EXPECT_TRUE(value.IsAuthenticValue());
    // This brings 95 to 100, but SetValue replaces the total, so 7 is read next.
    value.IncreaseValue(EasyInt(5));
    value.SetValue(EasyInt(7));
    EXPECT_EQ(value.GetValue(), 7);
    value.DecreaseValue(EasyInt(10));
    EXPECT_EQ(value.GetValue(), -3);  // nothing clamps: callers compare first
}

TEST(EasyIntTest, TextThatIsNotANumberChangesNothing) {
    EasyInt value(10);
    // The whole text must be a number that fits: a trailing letter, a leading space and a value
    // beyond int are all refused, while a minus sign is accepted, giving 10 - 4 = 6.
    for (const char* bad : {"", "abc", "12x", " 5", "99999999999"}) {
        value.IncreaseValue(bad);
        EXPECT_EQ(value.GetValue(), 10) << bad;
    }
    value.IncreaseValue("-4");
    EXPECT_EQ(value.GetValue(), 6);
}

TEST(EasyIntTest, ATamperedValueReadsAsTheFallbackAndRefusesChanges) {
    EasyInt value(500);
    // Flipping a stored bit directly leaves the check as it was, so the two no longer agree.
    value.value.MaskedBits() ^= 0x10;
    EXPECT_FALSE(value.IsAuthenticValue());
    EXPECT_EQ(value.GetValue(), 0);  // no fallback set yet

    value.IncreaseValue("1");
    value.IncreaseValue(EasyInt(1));
    value.DecreaseValue(EasyInt(1));
    value.SetValue(EasyInt(1));
    EXPECT_FALSE(value.IsAuthenticValue());
    EXPECT_EQ(value.GetValue(), 0);

    // Neither may a tampered value be copied into a sound one.
    EasyInt sound(3);
    sound.SetValue(value);
    sound.IncreaseValue(value);
    EXPECT_EQ(sound.GetValue(), 3);

    // Setting a plain number replaces it and renews the check.
    value.SetValue(40);
    EXPECT_TRUE(value.IsAuthenticValue());
    EXPECT_EQ(value.GetValue(), 40);
}

TEST(EasyIntTest, FixSetsTheFallbackThatATamperedValueReads) {
    EasyInt value(80);
    // Fix must come before the bit is flipped, while 80 is still the authentic value to fall back
    // on.
    value.Fix();
    value.value.MaskedBits() ^= 0x4;
    EXPECT_EQ(value.GetValue(), 80);
}

TEST(EasyIntTest, ReadsFromAuthoredJsonInBothForms) {
    EXPECT_EQ(nlohmann::json(150).get<EasyInt>().GetValue(), 150);
    EXPECT_EQ(nlohmann::json::parse(R"({"value": 20})").get<EasyInt>().GetValue(), 20);
    // Writing gives the plain number, even though reading also accepts the object form.
    EXPECT_EQ(nlohmann::json(EasyInt(9)), nlohmann::json(9));
}

}  // namespace
