/*
 * Checks that base::RunProgram hands argc and argv to the body it is given and returns the body's
 * status with nothing on stderr, and that an exception leaving the body turns into status 1 and
 * one line on stderr.
 */
#include "base/program_main.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

int Returns7(int argc, char**) {
    // The status depends on argc, so 7 shows that the count of 2 reached the body; a lost count
    // would give 0.
    return argc == 2 ? 7 : 0;
}

int ThrowsRuntimeError(int, char**) {
    throw std::runtime_error("settings file vanished");
}

int ThrowsInteger(int, char**) {
    // An int has no what() text, so the printed line has to fall back to "unknown error".
    throw 42;
}

TEST(RunProgram, PassesArgumentsAndReturnsTheBodysStatus) {
    char name[] = "prog";
    char option[] = "--x";
    char* argv[] = {name, option, nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(base::RunProgram("prog", 2, argv, Returns7), 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(RunProgram, AnEscapingExceptionEndsWithStatus1AndOneLine) {
    struct Case {
        base::ProgramBody body;
        std::string line;
    };
    const Case cases[] = {
        {ThrowsRuntimeError, "skyfray-test: fatal: settings file vanished\n"},
        {ThrowsInteger, "skyfray-test: fatal: unknown error\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(base::RunProgram("skyfray-test", 0, nullptr, c.body), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
}

}  // namespace
