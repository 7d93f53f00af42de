// The rule tables as both the server and the client read them: every fault is a clear error
// naming the file and the record, never a silent default.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "protocol/rule_tables.h"

namespace protocol {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary copy of the two data files, so a test can overwrite them without
// touching the shared fixtures.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests of this class running at the same
        // time in separate processes do not overwrite or remove each other's files.
        dir = fs::temp_directory_path() /
              ("skyfray-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        for (const char* file : {"maps.json", "others.json"}) {
            // Overwriting has to be allowed because one test calls SetUp again while its files are
            // still there. Without it copy_file would report an error on the second call.
            fs::copy_file(fs::path(SKYFRAY_FIXTURE_DIR) / file, dir / file,
                          fs::copy_options::overwrite_existing);
        }
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary that is closed at the end of the statement, so the text is written
    // out before the loader opens the file. Opening it this way also discards the old content.
    void Write(const char* file, const std::string& text) { std::ofstream(dir / file) << text; }

    fs::path dir;
};

TEST_F(DataFolder, TheFixtureLoads) {
    auto data = LoadRuleTables(dir);
    ASSERT_TRUE(data) << data.Reason();
    // Stops the test on a null result, because the next line reads through the pointer.
    ASSERT_NE(data.Value().FindMap(3), nullptr);
    EXPECT_EQ(data.Value().FindMap(3)->playerQuantity, 2);
    EXPECT_EQ(data.Value().FindMap(4), nullptr);
    EXPECT_TRUE(HasCode(data.Value().codes.matches, "TM"));
    EXPECT_FALSE(HasCode(data.Value().codes.matches, "tm")) << "codes keep their letter case";
    EXPECT_EQ(data.Value().codes.nicknameColours, 3u);
}

TEST_F(DataFolder, BrokenFilesAreErrorsNamingTheFile) {
    struct Case {
        const char* file;
        std::string text;
        const char* mentions;
    };
    // Each case replaces one file and gives a piece of text that the error must contain. The other
    // file stays valid, so the error can only come from the replaced one.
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
        // Without this the broken maps.json of the earlier cases would still be in place when
        // others.json is tested, and could be the file reported.
        SetUp();  // a fresh copy of both files
        Write(c.file, c.text);
        auto data = LoadRuleTables(dir);
        ASSERT_FALSE(data) << c.text;
        EXPECT_NE(data.Reason().find(c.mentions), std::string::npos) << data.Reason();
        EXPECT_NE(data.Reason().find(c.file), std::string::npos) << data.Reason();
    }
    // A folder that does not exist is also an error, not a set of empty tables.
    EXPECT_FALSE(LoadRuleTables(dir / "missing"));
}

TEST(MapRules, EachMapNeedsItsIdAndPlayerLimit) {
    struct Case {
        const char* maps;
        const char* error;
    };
    // The expected errors give the position counted from 0, then the id as written in the file,
    // then the member at fault. Text ids keep their quotes, and 4294967296, which is 2 to the
    // power 32, is shown in full although it is out of range. The entry 3 is no object, so it has
    // no id to show.
    const std::vector<Case> cases = {
        {R"({"mapList": [{"id": 0, "playerQuantity": 4}, {"id": 1}]})",
         "mapList[1] (id 1): missing member \"playerQuantity\""},
        {R"({"mapList": [{"id": 0, "playerQuantity": 0}]})",
         "mapList[0] (id 0).playerQuantity: a map holds at least one player"},
        {R"({"mapList": [{"id": 4294967296, "playerQuantity": 2}]})",
         "mapList[0] (id 4294967296).id: number out of range"},
        {R"({"mapList": [{"id": "one", "playerQuantity": 2}]})",
         "mapList[0] (id \"one\").id: expected a whole number"},
        {R"({"mapList": [{"id": 0, "playerQuantity": 2.5}]})",
         "mapList[0] (id 0).playerQuantity: expected a whole number"},
        {R"({"mapList": [3]})", "mapList[0]: expected an object"},
        {R"({"mapList": {}})", "mapList: expected an array"},
        {R"({"maps": []})", "missing member \"mapList\""},
    };
    for (const auto& c : cases) {
        // The text is parsed here and a syntax error would throw, so each case must be valid JSON
        // with only its content at fault.
        auto maps = ReadMapRules(nlohmann::json::parse(c.maps));
        ASSERT_FALSE(maps) << c.maps;
        EXPECT_EQ(maps.Reason(), c.error);
    }
    // Reading accepts an empty list, while LoadRuleTables refuses the same content in the test of
    // broken files above.
    auto empty = ReadMapRules(nlohmann::json::parse(R"({"mapList": []})"));
    ASSERT_TRUE(empty) << "an empty list is the content check's to report";
    EXPECT_TRUE(empty.Value().empty());
}

// Loads the data in the source tree and not the fixture, so a mistake made while editing the real
// tables fails here.
TEST(MapRules, TheAuthoredDataNamesEveryLimit) {
    auto data = LoadRuleTables(SKYFRAY_SOURCE_DATA_DIR);
    ASSERT_TRUE(data) << data.Reason();
    EXPECT_FALSE(data.Value().maps.empty());
    EXPECT_TRUE(HasCode(data.Value().codes.matches, "DM"));
    EXPECT_TRUE(HasCode(data.Value().codes.matches, "TM"));
}

}  // namespace
}  // namespace protocol
