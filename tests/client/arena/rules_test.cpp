/*
 * Checks the lookup rules of the game's records and the buying of upgrades, mostly against the
 * authored content. Lookups differ in how they treat an unknown key: some return null, others fall
 * back to the first entry, and the tests pin down which does what. The upgrade tests run in a data
 * folder of their own, where levels are stored per character and read back when that character is
 * loaded again.
 */
#include <gtest/gtest.h>

#include "client/records/map_list.h"
#include "client/records/others.h"
#include "client/stores/database.h"
#include "client/stores/upgrade_manager.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

using testsupport::AuthoredContent;

TEST(OthersTest, CodesAreExactAndLayerNamesFallBackToTheFirst) {
    const Others& others = AuthoredContent().others;
    ASSERT_NE(others.GetMatchWithProperly("DM"), nullptr);
    EXPECT_EQ(others.GetMatchWithProperly("dm"), nullptr);
    EXPECT_EQ(others.GetGameModeWithProperly("G")->gameModeEnum, GameModeEnum::Gods);
    EXPECT_EQ(others.GetGameType("W")->Icon(), "map/isles/icon");
    EXPECT_EQ(others.GetCharacterTypeWithProperly("V")->Description(), "Villains");
    EXPECT_EQ(others.GetLayerName(12), others.layerData[1].name);
    // Layer 12 has an entry of its own, the second; layer 5 has none and gets the first entry's
    // name. Colour 400 below falls back to colour 0 in the same way.
    EXPECT_EQ(others.GetLayerName(5), others.layerData[0].name);
    EXPECT_EQ(others.GetColorHex(1), "#BFFF00");
    EXPECT_EQ(others.GetColorHex(400), others.GetColorHex(0));
    EXPECT_EQ(others.GetGadgetSprite(2), "ui/gadget/energy");
    EXPECT_EQ(others.GetGadgetSprite(3), "");
}

TEST(OthersTest, EveryCharacterMayJoinEveryRoom) {
    const Others& others = AuthoredContent().others;
    const GlobalAPI::Character& villain = *AuthoredContent().FindCharacter("11");
    for (const CharacterType& type : others.characterTypeList) {
        EXPECT_EQ(type.CanJoinRoom(villain, 40), "") << type.properly;
    }
    for (const GameMode& mode : others.gameModeList) {
        EXPECT_EQ(mode.CanJoinRoom(villain, 40), "") << mode.properly;
    }
}

TEST(MapListTest, LookupsByPositionAndId) {
    MapList maps;
    maps.mapList.resize(3);
    maps.mapList[0].id = 4;
    maps.mapList[1].id = 7;
    maps.mapList[1].mapName = {"first"};
    maps.mapList[2].id = 7;
    // Two maps share id 7: the lookup by id stops at the first, and the second can be reached only
    // by its position.
    EXPECT_EQ(maps.GetMapById(7), &maps.mapList[1]);
    EXPECT_EQ(maps.GetMapById(9), nullptr);
    EXPECT_EQ(maps.GetData(2), &maps.mapList[2]);
    // Three maps occupy positions 0 to 2, so 3 is the first position past the end.
    EXPECT_EQ(maps.GetData(3), nullptr);
    EXPECT_EQ(maps.mapList[1].Description(), "first");
    EXPECT_FLOAT_EQ(maps.mapList[0].cameraSize, 2.5f);
    EXPECT_EQ(maps.mapList[0].playerQuantity, 10);
}

TEST(DatabaseTest, CharactersAreFoundWhereverTheyStand) {
    engine::World world;
    auto& database = world.CreateObject("hub").AddComponent<GlobalAPI::Database>();
    for (const auto& category : AuthoredContent().characterDatabase) {
        // The database keeps pointers to the authored categories. The loop variable must stay a
        // reference, or the pointers would lead to a copy that dies with each round.
        database.characterDatabase.push_back(&category);
    }
    const GlobalAPI::Character* tigra = database.GetCharacter("10");
    ASSERT_NE(tigra, nullptr);
    EXPECT_EQ(database.GetCharacterIndex(*tigra), 1);
    EXPECT_EQ(database.GetCharacterData(*tigra)->name, "Tigra");
    // Ids must match whole: "1" is only the beginning of "10" and finds nothing.
    EXPECT_EQ(database.GetCharacter("1"), nullptr);
    GlobalAPI::Character stranger;
    stranger.id = "zz";
    // An unknown character gets index 0, the same as a first entry, so the index alone cannot tell
    // whether it was found. The null from GetCharacterData can.
    EXPECT_EQ(database.GetCharacterIndex(stranger), 0);
    EXPECT_EQ(database.GetCharacterData(stranger), nullptr);
    EXPECT_EQ(database.GetCharacterData(*tigra)->GetCharacterIndex("11"), 1);
    EXPECT_EQ(database.GetCharacterData(*tigra)->GetCharacterIndex("zz"), 0);
    EXPECT_TRUE(tigra->CheckMatchPermission(GlobalAPI::CharacterMatch::God, 99));
}

class UpgradeTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        // Storage has to be in place before a manager loads or buys, since levels are read from it
        // and written to it.
        ProvideStorage(world);
    }
    // Each call creates another hub object with a new manager, so a test should call it once and
    // keep the reference.
    UpgradeManager& Manager() {
        auto& manager = world.CreateObject("hub").AddComponent<UpgradeManager>();
        for (const auto& upgrade : AuthoredContent().upgrades) {
            manager.database.push_back(&upgrade);
        }
        return manager;
    }
    engine::World world;
};

TEST_F(UpgradeTest, LevelsAreBoughtPerCharacterAndBecomeFactors) {
    UpgradeManager& manager = Manager();
    manager.Load("00");
    manager.OnPurchase(AttributeType::Power);
    manager.OnPurchase(AttributeType::Power);
    manager.OnPurchase(AttributeType::SoulRate);
    // The key joins the attribute's name and the character's id, which keeps one character's
    // levels apart from another's.
    EXPECT_EQ(Encrypted().GetInt("upgradePower00"), 2);
    auto factors = manager.GetUpgradeFactor();
    ASSERT_EQ(factors.size(), AuthoredContent().upgrades.size());
    EXPECT_EQ(factors[0].Type, AttributeType::Power);
    // The list holds level times factor: two purchases give twice the single-step factor that the
    // overload with an argument returns.
    EXPECT_FLOAT_EQ(factors[0].Value, 2 * manager.GetUpgradeFactor(AttributeType::Power));
    EXPECT_FLOAT_EQ(factors[1].Value, 0);
    EXPECT_FLOAT_EQ(manager.GetUpgradeValue()[0].Value, 2);
    EXPECT_EQ(manager.GetUpgradeValue(AttributeType::SoulRate), 0);
    EXPECT_FLOAT_EQ(manager.GetUpgradeFactor(AttributeType::FlySpeed), 0);

    // Loading another character replaces the levels in memory, here with 0; loading "00" again
    // brings its 2 back from storage.
    manager.Load("10");
    EXPECT_EQ(manager.GetUpgradeValue(AttributeType::Power), 0);
    manager.Load("00");
    EXPECT_EQ(manager.GetUpgradeValue(AttributeType::Power), 2);
}

}  // namespace
