// Each deliberately broken data folder is refused with its own message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "support/run_command.h"
#include "support/test_data_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One way of spoiling the data: which file to change, how, and what the loader must then say. Each
// is applied to an otherwise intact copy.
struct Breakage {
    const char* name;
    const char* file;
    std::function<void(json&)> edit;  // applied to the file's tree; none: write `text`
    // Looked at only when there is no edit. If this is null as well, the file is deleted.
    const char* text;
    // Not always the file that was changed. Removing a control from controls.json is reported
    // against hud.json, which refers to it, and a map's unknown scenery against arena.json.
    const char* expectedFile;
    const char* expectedMessage;
};

// The first character of the first group. It returns a reference into the tree, so an assignment
// through it changes the data that is written back.
json& Kaio(json& characters) {
    return characters["characterDatabase"][0]["database"][0]["Data"][0];
}

// Two tests below pick entries by position: 2, the wrong type, and 3, the skin item. Add new cases
// at the end, or those tests will run on another breakage.
const std::vector<Breakage>& Breakages() {
    // The edits lean on the authored values and go just past a limit. One colour is left where 3
    // layers are drawn, colour 6 is asked for where there are 6 variants, and a copy of the first
    // level makes 5 where the race's line has 4. When the authored data changes, these numbers may
    // have to change with it.
    static const std::vector<Breakage> cases = {
        {"unreadable file", "maps.json", nullptr, nullptr, "maps.json", "cannot be read"},
        {"not JSON", "others.json", nullptr, "{\"layerData\": [", "others.json", "not valid JSON"},
        {"wrong type", "maps.json", [](json& j) { j["mapList"][1]["id"] = "one"; }, nullptr,
         "maps.json", "mapList[1]"},
        {"skin item", "characters.json",
         [](json& j) { Kaio(j)["SkinShop"][0]["OutfitData"][1]["ItemId"] = 77; }, nullptr,
         "characters.json", "outfit item does not resolve"},
        {"second piece", "characters.json",
         [](json& j) { Kaio(j)["SkinShop"][0]["OutfitData"][3]["ItemId"] = 9; }, nullptr,
         "characters.json", "second piece does not resolve"},
        {"skin technique", "characters.json",
         [](json& j) { Kaio(j)["SkinShop"][1]["TechniqueData"][0]["techniqueId"] = 50; }, nullptr,
         "characters.json", "technique 50 does not resolve"},
        {"technique colour", "characters.json",
         [](json& j) { Kaio(j)["SkinShop"][1]["TechniqueData"][0]["techniqueColor"] = 6; }, nullptr,
         "characters.json", "outside the 6 art variants"},
        {"colour index", "characters.json",
         [](json& j) { Kaio(j)["SkinShop"][0]["OutfitData"][2]["ItemColor"][1] = 40; }, nullptr,
         "characters.json", "colour index 40 is outside palette \"cloth\""},
        {"too few colours", "characters.json",
         [](json& j) { Kaio(j)["SkinShop"][0]["OutfitData"][2]["ItemColor"] = {0}; }, nullptr,
         "characters.json", "1 colours for 3 drawn layers"},
        {"levels", "characters.json",
         [](json& j) { Kaio(j)["Data"].push_back(Kaio(j)["Data"][0]); }, nullptr, "characters.json",
         "has 5 levels but its race's Good line only 4"},
        {"duplicate character", "characters.json",
         [](json& j) { j["characterDatabase"][1]["database"][0]["Data"][0]["id"] = "00"; }, nullptr,
         "characters.json", "character id used twice"},
        {"map without player limit", "maps.json",
         [](json& j) { j["mapList"][1].erase("playerQuantity"); }, nullptr, "maps.json",
         "missing member \"playerQuantity\""},
        {"duplicate map", "maps.json", [](json& j) { j["mapList"][2]["id"] = 0; }, nullptr,
         "maps.json", "map id used twice"},
        {"code used twice", "others.json", [](json& j) { j["gameModeList"][1]["properly"] = "O"; },
         nullptr, "others.json", "code \"O\" used twice"},
        {"config without settings", "techniques.json",
         [](json& j) { j["TechniqueDatabase"][2]["configId"] = 12; }, nullptr, "techniques.json",
         "configId 12 has no Human technique settings"},
        {"technique trigger", "techniques.json",
         [](json& j) { j["TechniqueDatabase"][0]["animation"] = "TEnergy"; }, nullptr,
         "techniques.json", "trigger \"TEnergy\" contains \"CO\" or \"E\""},
        {"jump trigger", "fighter.json", [](json& j) { j["jumpPrefix"] = "JumpCO"; }, nullptr,
         "fighter.json", "trigger \"JumpCO1\""},
        {"melee step", "fighter.json", [](json& j) { j["comboSteps"][1]["hash"] = "Punch"; },
         nullptr, "fighter.json", "melee step \"Punch\" does not contain \"CO\""},
        {"palette", "outfit.json",
         [](json& j) { j["Database"][0]["Data"][0]["item"]["colorPallete"] = "plaid"; }, nullptr,
         "outfit.json", "no palette named \"plaid\""},
        {"level operations", "races.json",
         [](json& j) {
             // A reference, so that the push below lands in the tree and not in a copy.
             auto& ops =
                 j["raceDatabase"][0]["transformationData"][0]["multiplier"][1]["attributeData"];
             ops.push_back(ops[0]);
         },
         nullptr, "races.json", "more operations than the race has attributes"},
        {"attribute order", "races.json",
         [](json& j) {
             // Puts another type in the fourth place. The message counts positions from 0, so it
             // speaks of position 3.
             j["raceDatabase"][1]["attribute"]["attributeData"][3]["Type"] = "SoulRate";
         },
         nullptr, "races.json", "position 3 holds Speed"},
        {"reward", "missions.json",
         [](json& j) { j["database"][0]["Data"][0]["Reward"][0] = "gems"; }, nullptr,
         "missions.json", "no reward named \"gems\""},
        {"mission map", "missions.json",
         [](json& j) { j["database"][1]["Data"][0]["Objetive"][0]["mapTarget"] = 9; }, nullptr,
         "missions.json", "no map with id 9"},
        {"bean", "rewards.json", [](json& j) { j["rewards"][7]["itemId"] = 99; }, nullptr,
         "rewards.json", "no consumable item with id 99"},
        {"licence", "rewards.json", [](json& j) { j["rewards"][14]["id"] = 99; }, nullptr,
         "rewards.json", "race Human has no level with transformationId 99"},
        {"start character", "characters.json", [](json& j) { Kaio(j)["id"] = "99"; }, nullptr,
         "characters.json", "no character \"00\""},
        {"currency", "currencies.json", [](json& j) { j["data"].erase(3); }, nullptr,
         "currencies.json", "has no currency Green"},
        {"nickname colour", "others.json", [](json& j) { j["colorProps"][0]["hex"] = "white"; },
         nullptr, "others.json", "is not of the form #RRGGBB"},
        {"wizard rule", "lobby.json", [](json& j) { j["createRoom"]["matchData"][1] = "XX"; },
         nullptr, "lobby.json", "no room rule with the code \"XX\""},
        {"room password", "lobby.json",
         [](json& j) { j["createRoom"]["roomPassword"]["maxLetters"] = 8; }, nullptr, "lobby.json",
         "must fit the limits of passwordPrompt"},
        {"wizard start", "lobby.json", [](json& j) { j["createRoom"]["gameModeIndex"] = 3; },
         nullptr, "lobby.json", "number out of range (0 to 2)"},
        {"HUD picture on a missing control", "controls.json",
         [](json& j) { j["buttons"].erase(5); }, nullptr, "hud.json",
         "no such on-screen control in controls.json"},
        {"HUD key", "hud.json", [](json& j) { j["items"]["use"]["keys"][0] = "Bee"; }, nullptr,
         "hud.json", "unknown key \"Bee\""},
        {"HUD bar factor", "hud.json", [](json& j) { j["bars"]["energy"]["factor"] = 0; }, nullptr,
         "hud.json", "a bar's factor is above 0"},
        {"map without scenery", "maps.json",
         [](json& j) { j["mapList"][1]["mapObject"] = "map/moon"; }, nullptr, "arena.json",
         "map 1: no scenery named \"map/moon\""},
        {"scenery without ground", "arena.json",
         [](json& j) {
             auto& pieces = j["scenery"][0]["pieces"];
             // Turns every ground piece of this scenery into a platform. Changing only the first
             // could leave another one, and the scenery would still have its ground.
             for (auto& piece : pieces) {
                 if (piece["kind"] == "Ground") piece["kind"] = "Platform";
             }
         },
         nullptr, "arena.json", "map 0: its scenery has no ground"},
        {"training spawn point", "arena.json",
         [](json& j) {
             // The inner braces are one point and the outer ones the list, so the scenery is left
             // with a single spawn point, number 0. The training's spawn point 1 then no longer
             // exists.
             j["scenery"][2]["spawnPoints"] = {{0, 1}};
         },
         nullptr, "arena.json", "spawn point 1 is not among its 1"},
        {"flat solid", "arena.json", [](json& j) { j["scenery"][0]["pieces"][0]["height"] = 0; },
         nullptr, "arena.json", "a solid piece has a width and a height above 0"},
        {"kill line colour", "arena.json", [](json& j) { j["room"]["defeatedHex"] = "red"; },
         nullptr, "arena.json", "room.defeatedHex: a colour is written #RRGGBB or #RRGGBBAA"},
        {"gadget line colour", "arena.json", [](json& j) { j["room"]["purpleHex"] = "#b45cf"; },
         nullptr, "arena.json", "room.purpleHex: a colour is written #RRGGBB or #RRGGBBAA"},
        {"dummy skin", "arena.json", [](json& j) { j["training"]["dummySkin"] = 9; }, nullptr,
         "arena.json", "no skin 9 of character \"00\""},
        {"no kill reward", "kills.json", [](json& j) { j["defeatConfig"] = json::array(); },
         nullptr, "kills.json", "at least one reward entry"},
        {"kill message languages", "kills.json",
         [](json& j) {
             // An array of two texts, which is not the number of languages.
             j["defeatConfig"][1]["killMessage"] = {"Hit!", "Acerto!"};
         },
         nullptr, "kills.json", "one text per language"},
        {"kill currency", "kills.json", [](json& j) { j["defeatConfig"][0]["coinType"] = "Gold"; },
         nullptr, "kills.json", "unknown value \"Gold\""},
        {"kill amount", "kills.json", [](json& j) { j["defeatConfig"][2]["value"] = -5; }, nullptr,
         "kills.json", "a kill's amount is not below 0"},
        {"chat line height", "hud.json", [](json& j) { j["chat"]["lineHeight"] = 0; }, nullptr,
         "hud.json", "a line is higher than 0"},
    };
    return cases;
}

// Works on a throwaway copy of the shipped data, so the source folder is only ever read.
class BrokenContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder. Whatever an earlier run left under the same name is removed first.
        dir = fs::temp_directory_path() / ("skyfray-broken-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Makes a fresh copy each time, so breakages don't pile up when one test goes through many of
    // them. Afterwards exactly one file differs from the shipped data or is gone.
    void CopyWith(const Breakage& breakage) {
        fs::remove_all(dir);
        fs::copy(SKYFRAY_SOURCE_DATA_DIR, dir);
        fs::path file = dir / breakage.file;
        if (breakage.edit) {
            // The whole file is read into the tree before the same path is opened for writing,
            // which would empty it.
            json tree = json::parse(std::ifstream(file));
            breakage.edit(tree);
            // The stream is a temporary and closes with this statement, so the loader that runs
            // next sees the finished file.
            std::ofstream(file) << tree.dump(1);
        } else if (breakage.text) {
            std::ofstream(file) << breakage.text;
        } else {
            // Neither an edit nor a text: the file is taken away, which the loader has to report
            // as one it cannot read.
            fs::remove(file);
        }
    }

    fs::path dir;
};

TEST_F(BrokenContentTest, EachBreakageIsReportedWithItsFileAndRecord) {
    // The checks in this loop don't stop the test, so one run shows every breakage that goes
    // unreported.
    for (const Breakage& breakage : Breakages()) {
        CopyWith(breakage);
        content::LoadResult result = content::LoadContent(dir);
        EXPECT_FALSE(result.Ok()) << breakage.name;
        bool found = false;
        for (const auto& issue : result.issues) {
            // File and message have to match in the same issue. Further issues beside it are
            // accepted, since one change can upset several rules.
            found = found || (issue.file == breakage.expectedFile &&
                              issue.ToString().find(breakage.expectedMessage) != std::string::npos);
        }
        // Gathers what was reported instead, so that a failure shows the actual messages next to
        // the expected one.
        std::string all;
        for (const auto& issue : result.issues) {
            all += "\n  " + issue.ToString();
        }
        EXPECT_TRUE(found) << breakage.name << ": expected \"" << breakage.expectedMessage
                           << "\" in " << breakage.expectedFile << ", got:" << all;
    }
}

TEST_F(BrokenContentTest, AStructuralErrorNamesTheRecordPath) {
    // Entry 2 gives the second map the id "one" where a number belongs.
    CopyWith(Breakages()[2]);
    content::LoadResult result = content::LoadContent(dir);
    ASSERT_FALSE(result.issues.empty());
    // Compares the whole text, unlike the table's fragments: the file, the record's position
    // counted from 0, the id it carries, the member and what was expected there.
    EXPECT_EQ(result.issues[0].ToString(),
              "maps.json: mapList[1] (id \"one\").id: expected a whole number");
}

TEST_F(BrokenContentTest, TheCheckerExitsNonZeroAndListsTheIssue) {
    // Entry 3 points an outfit piece at item 77, which doesn't exist. The file is well formed, so
    // it is the lookup between records that has to fail.
    CopyWith(Breakages()[3]);
    // Starts at the value for success, the opposite of what is expected, so the failure has to
    // come from the command.
    int exitCode = 0;
    std::string output = testsupport::RunCommand(
        std::string(SKYFRAY_CONTENT_BINARY) + " check " + dir.string(), exitCode);
    EXPECT_NE(exitCode, 0);
    EXPECT_THAT(output, ::testing::HasSubstr("outfit item does not resolve"));
    // The checker also gives a count, and this single change has to be counted as a single issue.
    EXPECT_THAT(output, ::testing::HasSubstr("1 issue"));
}

}  // namespace
