// The client program driven by an input script through the consent scene, headless and in a
// window, as end-to-end tests, demos and bug reports run it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_command.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Keys to answer, a click by label to go on, a name that is nowhere, a picture on the way.
constexpr const char* kScript = R"(# consent by the keyboard
2 down Tab
3 up Tab
4 down Down
5 up Down
6 down Right
7 up Right
8 down Return
9 up Return
10 click Nothing Like This
11 screenshot {shot}
12 click Continue
20 quit
)";

class InputScriptRunTest : public ::testing::Test {
protected:
    // The test program's own home (see tests/support), so nothing is left behind.
    std::filesystem::path home_ = std::getenv("HOME");

    std::string Run(const std::string& prefix, const std::string& flags, const std::string& script,
                    int& exitCode) {
        std::filesystem::path file = home_ / "script.txt";
        std::string text = script;
        if (auto at = text.find("{shot}"); at != std::string::npos) {
            text.replace(at, 6, (home_ / "shot.png").string());
        }
        std::ofstream(file) << text;
        return testsupport::RunCommand(
            prefix + SKYFRAY_CLIENT_BINARY + flags + " --fixed-dt 0.02 --frames 200 --data-dir " +
                (home_ / "data").string() + " --input-script " + file.string(),
            exitCode);
    }

    void ExpectTheConsentRun(const std::string& output, int exitCode) {
        EXPECT_EQ(exitCode, 0) << output;
        EXPECT_THAT(output, HasSubstr("input-script: no button Nothing Like This"));
        EXPECT_THAT(output, HasSubstr("scene loaded: Start (index 1)"));
        EXPECT_THAT(output, HasSubstr("input-script: quit after frame 20"));
        std::ifstream prefs(home_ / "data" / "prefs.json");
        std::string stored((std::istreambuf_iterator<char>(prefs)), {});
        EXPECT_THAT(stored, HasSubstr("\"result_gdpr_sdk\": 1")) << stored;
        EXPECT_TRUE(std::filesystem::file_size(home_ / "shot.png") > 0);
    }
};

TEST_F(InputScriptRunTest, AScriptAnswersTheConsentSceneHeadless) {
    int exitCode = -1;
    std::string output = Run("", " --headless", std::string(kScript), exitCode);
    ExpectTheConsentRun(output, exitCode);
}

TEST_F(InputScriptRunTest, TheSameScriptRunsInAWindow) {
    int found = -1;
    testsupport::RunCommand("command -v xvfb-run", found);
    if (found != 0) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup-deps installs it)";
    int exitCode = -1;
    std::string output = Run("xvfb-run -a ", "", std::string(kScript), exitCode);
    ExpectTheConsentRun(output, exitCode);
}

TEST_F(InputScriptRunTest, AMalformedLineStopsTheProgramAtStartWithItsNumber) {
    int exitCode = -1;
    std::string output = Run("", " --headless", "# fine\n2 down Tab\n3 jump\n", exitCode);
    EXPECT_EQ(exitCode, 2);
    EXPECT_THAT(output, HasSubstr("script.txt:3: unknown command \"jump\""));
    EXPECT_THAT(output, Not(HasSubstr("scene loaded")));
}

}  // namespace
