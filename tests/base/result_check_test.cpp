// Results carry a value or a reason; misuse of either, and a failed CHECK, abort in every build.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/check.h"
#include "base/result.h"
#include "stderr_log.h"

namespace {

base::Result<int> Half(int n) {
    // The remainder is compared with 0 and not with 1, because a negative odd number leaves -1 in
    // C++.
    if (n % 2 != 0) return base::Error{std::to_string(n) + " is odd"};
    return n / 2;
}

base::Result<std::string> Greeting(bool known) {
    if (!known) return base::Error{"no name"};
    return "hello";
}

base::Result<void> Store(int n) {
    if (n < 0) return base::Error{"negative"};
    // Empty braces build the success state, as a void result has no value to hand back.
    return {};
}

TEST(ResultTest, HoldsTheValueOrTheReason) {
    const auto even = Half(8);
    ASSERT_TRUE(even.Ok());
    EXPECT_EQ(even.Value(), 4);
    EXPECT_EQ(*even, 4);

    const auto odd = Half(7);
    // The result itself is tested here, not Ok(), so its conversion to bool is covered too.
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.Reason(), "7 is odd");
    EXPECT_EQ(odd.ValueOr(-1), -1);
    EXPECT_EQ(odd.Failure().reason, "7 is odd");

    EXPECT_EQ(Greeting(true).Value(), "hello");
    EXPECT_EQ(Greeting(false).Reason(), "no name");
    EXPECT_EQ(Greeting(true)->size(), 5u);
}

TEST(ResultTest, MovesAValueThatCannotBeCopied) {
    base::Result<std::unique_ptr<int>> made = std::make_unique<int>(3);
    // The std::move lets Value() give the pointer up; copying a unique_ptr would not compile.
    std::unique_ptr<int> taken = std::move(made).Value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 3);
}

TEST(ResultTest, CopiesKeepTheirSideEvenForAValueThatTestsAsBool) {
    // A bool value is the risky case: the result converts to bool as well, so a copy that went
    // through that conversion would turn a failure into a success holding false.
    base::Result<bool> no = false;
    base::Result<bool> copy = no;
    ASSERT_TRUE(copy.Ok());
    EXPECT_FALSE(copy.Value());
    base::Result<bool> failed = base::Error{"unknown"};
    base::Result<bool> failedCopy = failed;
    ASSERT_FALSE(failedCopy.Ok());
    EXPECT_EQ(failedCopy.Reason(), "unknown");
}

TEST(ResultTest, VoidResultSucceedsUnlessGivenAnError) {
    EXPECT_TRUE(Store(1).Ok());
    const auto failed = Store(-1);
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Reason(), "negative");
}

using ResultDeathTest = StderrLogTest;
using CheckDeathTest = StderrLogTest;

TEST_F(ResultDeathTest, ReadingTheWrongSideIsABugThatAborts) {
    // The statement runs in a child process and the pattern is a regular expression matched
    // against its stderr, hence the escaped parentheses.
    EXPECT_DEATH((void)Half(7).Value(), "check failed: Ok\\(\\)");
    EXPECT_DEATH((void)Half(8).Reason(), "check failed: !Ok\\(\\)");
    EXPECT_DEATH((void)Store(1).Reason(), "check failed: !Ok\\(\\)");
}

TEST_F(CheckDeathTest, AFailedCheckNamesTheExpressionFileAndLineInEveryBuild) {
    const int players = 3;
    EXPECT_DEATH(CHECK(players == 2),
                 "check failed: players == 2 at .*result_check_test.cpp:[0-9]+");
    // A check that holds must let execution carry on to the end of the test.
    CHECK(players == 3);
}

}  // namespace
