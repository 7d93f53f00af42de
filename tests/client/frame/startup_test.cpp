/*
 * Checks which scene the game reaches after startup, depending on the stored consent answer. One
 * test builds a world in this process and steps it a few frames; the other runs the client program
 * and looks for scene names in its output. Both keep their data in a temporary folder belonging to
 * the test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "client/content/content_set.h"
#include "client/scenes/scenes.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "support/run_command.h"

namespace {

using testsupport::RunClient;

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep runs side by side out of each other's folder; a leftover
        // one is deleted first.
        dir = fs::temp_directory_path() /
              ("skyfray-startup-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string SceneAfterStartup() {
        // Storage and content are declared before the world, so they outlive it while it uses
        // them.
        engine::Storage storage(dir);
        const content::ContentSet content;
        engine::World world;
        world.Provide(storage);
        scenes::RegisterScenes(world, content);
        world.LoadSceneNow(0);
        // Scene 0 is only the entry point, so a few frames are run to let it move on to the next
        // scene.
        for (int i = 0; i < 3; ++i) {
            world.Frame(0.02f);
        }
        return world.ActiveScene().name;
    }

    fs::path dir;
};

TEST_F(StartupTest, TheConsentSceneComesFirstUntilThePlayerHasAnswered) {
    struct Case {
        const char* prefs;
        const char* expectedScene;
    };
    // A null prefs means no file at all; a stored 0 still counts as unanswered, and only 1 leads
    // to Start.
    for (Case c : {Case{nullptr, "GDPR"}, Case{R"({"result_gdpr": 0})", "GDPR"},
                   Case{R"({"result_gdpr": 1})", "Start"}}) {
        fs::remove_all(dir);
        if (c.prefs) {
            fs::create_directories(dir);
            std::ofstream(dir / "prefs.json") << c.prefs;
        }
        EXPECT_EQ(SceneAfterStartup(), c.expectedScene) << (c.prefs ? c.prefs : "fresh");
    }
}

TEST_F(StartupTest, TheHeadlessProgramLogsTheSceneFlowAndExitsCleanly) {
    int exitCode = -1;
    std::string args = "--headless --frames 60 --fixed-dt 0.02 --data-dir " + dir.string();
    std::string first = RunClient(args, exitCode);
    EXPECT_EQ(exitCode, 0) << first;
    EXPECT_THAT(first, HasSubstr("scene loaded: loading (index 0)"));
    EXPECT_THAT(first, HasSubstr("scene loaded: GDPR (index 3)"));

    // The stream can't create a folder, so this relies on the first run having made the data
    // directory.
    std::ofstream(dir / "prefs.json") << R"({"result_gdpr": 1})";
    std::string second = RunClient(args, exitCode);
    EXPECT_EQ(exitCode, 0) << second;
    EXPECT_THAT(second, HasSubstr("scene loaded: Start (index 1)"));
}

}  // namespace
