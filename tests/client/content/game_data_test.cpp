// The programs' start: where the game's data is looked for, and that a missing or broken data
// folder stops the start with every reason in the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/content/game_data.h"
#include "engine/resources.h"
#include "support/temp_folder.h"
#include "web/log_capture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class GameDataTest : public ::testing::Test {
protected:
    // A developer's own asset folder would come before the tree's.
    void SetUp() override { ::unsetenv("SKYFRAY_ASSETS"); }
    void TearDown() override { engine::Resources::SetRoots({}); }

    testsupport::TempFolder folder;
    const fs::path& dir = folder.Path();
    LogCapture log;
};

TEST_F(GameDataTest, TheAuthoredDataLoadsFromTheDefaultFolders) {
    engine::Resources::SetRoots(content::AssetRoots());
    std::optional<content::GameData> data = content::LoadGameData();
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->content);
    EXPECT_TRUE(fs::equivalent(data->folder, SKYFRAY_SOURCE_DATA_DIR)) << data->folder;
    EXPECT_TRUE(data->content->FindCharacter("00"));
    EXPECT_THAT(log.Lines(), Not(Contains(HasSubstr("game data"))));
}

TEST_F(GameDataTest, NoDataFolderUnderAnyRootIsSaidInOneLine) {
    engine::Resources::SetRoots({dir});
    EXPECT_FALSE(content::LoadGameData());
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre("game data not found (data/characters.json "
                                                    "under any asset folder)"));
}

// The folder given first is the one played, broken or not: a good copy further down the roots
// does not hide what is wrong with it.
TEST_F(GameDataTest, ABrokenDataFolderGivenFirstStopsTheStartWithEachIssue) {
    fs::copy(SKYFRAY_SOURCE_DATA_DIR, dir / "data");
    std::ofstream(dir / "data" / "maps.json") << "{\"mapList\": [";
    fs::remove(dir / "data" / "others.json");
    engine::Resources::SetRoots(content::AssetRoots(dir));
    EXPECT_FALSE(content::LoadGameData());
    const std::vector<std::string> lines = log.Lines();
    EXPECT_THAT(lines, Contains(HasSubstr("game data: maps.json: ")));
    EXPECT_THAT(lines, Contains(HasSubstr("game data: others.json: ")));
    EXPECT_THAT(lines, Not(Contains(HasSubstr("not found"))));
}

}  // namespace
