// Settings files and authored data: every fault is a clear error, never a silent default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/game_data.h"
#include "server/server_config.h"
#include "server/text_limits.h"

namespace server {
namespace {

namespace fs = std::filesystem;

TEST(Settings, DefaultsAndOverrides) {
    auto empty = ParseServerConfig("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.Value().password, "");
    EXPECT_EQ(empty.Value().chatLength, 40u);
    EXPECT_EQ(empty.Value().peersPerAddress, 4u);
    auto set = ParseServerConfig(
        R"({"password": "x", "operators": ["10.0.0.1"], "keepEmptyRooms": true,
            "chatRate": {"messages": 1, "seconds": 2}, "maxClients": 12})");
    ASSERT_TRUE(set) << set.ErrorMessage();
    EXPECT_EQ(set.Value().operators, std::vector<std::string>{"10.0.0.1"});
    EXPECT_TRUE(set.Value().keepEmptyRooms);
    EXPECT_EQ(set.Value().chatRate.seconds, 2);
    EXPECT_EQ(set.Value().maxClients, 12u);
}

TEST(Settings, FaultsAreNamed) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {"[]", "not a JSON object"},
        {"{", "not a JSON object"},
        {R"({"pasword": ""})", "pasword"},
        {R"({"maxClients": 0})", "maxClients"},
        {R"({"maxClients": "10"})", "maxClients"},
        {R"({"chatRate": {"messages": 0, "seconds": 1}})", "chatRate"},
        {R"({"operators": [1]})", "operators"},
        {R"({"coinRate": 9, "maxCoinRate": 5})", "maxCoinRate"},
    };
    for (const auto& c : cases) {
        auto result = ParseServerConfig(c.json);
        ASSERT_FALSE(result) << c.json;
        EXPECT_NE(result.ErrorMessage().find(c.mentions), std::string::npos)
            << c.json << " -> " << result.ErrorMessage();
    }
}

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("skyfray-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        for (const char* file : {"maps.json", "others.json"}) {
            fs::copy_file(fs::path(SKYFRAY_FIXTURE_DIR) / file, dir / file,
                          fs::copy_options::overwrite_existing);
        }
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const char* file, const std::string& text) { std::ofstream(dir / file) << text; }

    fs::path dir;
};

TEST_F(DataFolder, TheFixtureLoads) {
    auto data = LoadGameData(dir.string());
    ASSERT_TRUE(data) << data.ErrorMessage();
    ASSERT_NE(data.Value().FindMap(3), nullptr);
    EXPECT_EQ(data.Value().FindMap(3)->playerQuantity, 2);
    EXPECT_EQ(data.Value().FindMap(4), nullptr);
    EXPECT_TRUE(data.Value().matches.contains("TM"));
    EXPECT_EQ(data.Value().colourCount, 3u);
}

TEST_F(DataFolder, BrokenFilesAreErrorsNamingTheFile) {
    struct Case {
        const char* file;
        std::string text;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {"maps.json", "not json", "maps.json"},
        {"maps.json", R"({"mapList": []})", "mapList"},
        {"maps.json", R"({"mapList": [{"id": 1}]})", "playerQuantity"},
        {"maps.json", R"({"mapList": [{"id": "1", "playerQuantity": 2}]})", "mapList"},
        {"others.json", R"({"gameModeList": [], "matchList": [], "characterTypeList": []})",
         "gameTypeList"},
        {"others.json",
         R"({"gameModeList": [{"name": "x"}], "matchList": [], "characterTypeList": [],
             "gameTypeList": []})",
         "gameModeList"},
    };
    for (const auto& c : cases) {
        SetUp();  // a fresh copy of both files
        Write(c.file, c.text);
        auto data = LoadGameData(dir.string());
        ASSERT_FALSE(data) << c.text;
        EXPECT_NE(data.ErrorMessage().find(c.mentions), std::string::npos) << data.ErrorMessage();
        EXPECT_NE(data.ErrorMessage().find(c.file), std::string::npos) << data.ErrorMessage();
    }
    EXPECT_FALSE(LoadGameData((dir / "missing").string()));
}

TEST(TextLimits, CountsAndCutsCharactersNotBytes) {
    EXPECT_EQ(CharacterCount("héllo"), 5u);
    EXPECT_EQ(CutToCharacters("héllo", 2), "hé");
    EXPECT_EQ(CutToCharacters("ab", 5), "ab");
    EXPECT_EQ(CutToCharacters("日本語", 1), "日");
}

}  // namespace
}  // namespace server
