/*
 * Tests the hub, the object that holds the player's profile, coins, inventory, missions, upgrades
 * and sound, against stored data. Run builds a world on a given storage and starts the hub, so
 * building a second Run after ReopenStorage acts as a restart of the game. Values are put into
 * storage beforehand or changed through the hub's managers, then read back from a later Run. The
 * last two tests run the client program itself, once to see what it stores and once to see it
 * refuse broken content.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "client/appearance/customization_manager.h"
#include "client/economy/coin_manager.h"
#include "client/economy/inventory.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/progression/experience_manager.h"
#include "client/progression/global_mission_manager.h"
#include "client/records/character.h"
#include "client/stores/upgrade_manager.h"
#include "client/stores/user_data.h"
#include "client/ui/sound_manager.h"
#include "engine/audio_source.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "support/run_command.h"
#include "support/test_data_dir.h"

namespace {

using testsupport::RunClient;

using testsupport::AuthoredContent;

class HubTest : public testsupport::DataDirTest {
protected:
    // A run of the program: a world whose first frame creates and starts the hub.
    struct Run {
        // Storage and the template must be in place before Instance is asked for the hub, and the
        // frame that follows lets its components start.
        Run(const content::ContentSet& content, engine::Storage& storage) {
            world.Provide(storage);
            RegisterStaticComponentsTemplate(world, content);
            hub = StaticComponents::Instance(world);
            world.Frame(0.02f);
        }
        // The hub pointer refers to an object of this world, so it is valid only while the Run
        // exists.
        engine::World world;
        StaticComponents* hub = nullptr;
    };
};

TEST_F(HubTest, AFreshDataFolderGivesTheNewPlayer) {
    Run run(AuthoredContent(), *storage);
    ASSERT_NE(run.hub, nullptr);
    EXPECT_EQ(StaticComponents::instance.Get(), run.hub);
    EXPECT_EQ(Encrypted().GetString("currentCharacter"), "00");
    UserData& profile = *run.hub->UserData;
    ASSERT_NE(profile.SelectedCharacter(), nullptr);
    EXPECT_EQ(profile.SelectedCharacter()->id, "00");
    EXPECT_EQ(profile.CharacterSkin(), 0);
    EXPECT_EQ(profile.CharacterTransformation(), 0);
    // A new player has level 0, and the list of usable transformations still holds that one entry.
    EXPECT_EQ(profile.TransformationData(), std::vector<int>{0});
    EXPECT_EQ(profile.NicknameColor(), 0);
    for (const CoinData& coin : run.hub->coinManager->data) {
        EXPECT_EQ(coin.value.GetValue(), 0) << coin.name;
    }

    EXPECT_EQ(run.world.Settings().targetFrameRate, 60);
    EXPECT_EQ(run.world.Settings().vSyncCount, 0);
    std::string key = Encrypted().GetString("key");
    EXPECT_EQ(run.hub->key, key);
    // The key is a nine-digit number, so it fits an int and stoi can't overflow on it.
    int number = std::stoi(key);
    EXPECT_GE(number, 100000000);
    EXPECT_LE(number, 999999999);

    // The first run mirrors the starting skin's look.
    const auto& skin = AuthoredContent().FindCharacter("00")->SkinShop[0];
    EXPECT_EQ(Encrypted().GetString("CustomData"), OutfitListJson(skin.OutfitData));
    // The outfit is checked in two places: as JSON text in the encrypted store above and as the
    // data the manager holds in memory.
    EXPECT_EQ(run.hub->CustomizationManager->Data(), skin.OutfitData);
}

TEST_F(HubTest, ThePlayersSettingsApplyAtStartAndABrokenOneKeepsItsDefault) {
    auto& plain = storage->Plain();
    // The settings are written before Run is built because the hub applies them as it starts.
    plain.SetFloat("musicVolume", 0.25f);
    plain.SetFloat("effectsVolume", 7.0f);  // outside 0..1
    plain.SetBool("effectsMuted", true);
    plain.SetInt("frameRateCap", 30);
    plain.SetString("displayMode", "Huge");
    Run run(AuthoredContent(), *storage);
    SoundManager& sound = *run.hub->soundManager;
    EXPECT_EQ(run.world.Settings().targetFrameRate, 30);
    EXPECT_EQ(run.world.Settings().vSyncCount, 0);
    EXPECT_FLOAT_EQ(sound.audioSourceLoop->Volume(), 0.25f);
    EXPECT_FALSE(sound.audioSourceLoop->Mute());
    // The refused 7.0 leaves the effects volume at its default of 1; it isn't cut down to the
    // nearest allowed value from the player's number, and the valid mute setting beside it still
    // applies.
    EXPECT_FLOAT_EQ(sound.audioSourceEffects->Volume(), 1.0f);
    EXPECT_TRUE(sound.audioSourceEffects->Mute());
    // An unknown mode name falls back to Window.
    EXPECT_EQ(run.world.Settings().displayMode, engine::DisplayMode::Window);
}

TEST_F(HubTest, TheHubPlaysItsAuthoredSounds) {
    // The roots are static, so they are set before the hub starts and emptied at the end to keep
    // them from reaching other tests in the process.
    engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
    Run run(AuthoredContent(), *storage);
    SoundManager& sound = *run.hub->soundManager;
    ASSERT_NE(sound.menuSound, nullptr);
    ASSERT_NE(sound.battleSound, nullptr);
    // The loop below indexes up to 7, so the list needs at least eight entries; a failed check
    // stops the test before it reads past the end.
    ASSERT_GT(sound.audioClips.size(), 7u);
    EXPECT_EQ(sound.audioClips[0], nullptr);  // no effect has number 0
    for (size_t effect : {1, 2, 3, 5, 6, 7}) {
        EXPECT_NE(sound.audioClips[effect], nullptr) << effect;
    }
    sound.SetMenuSound();
    EXPECT_EQ(sound.audioSourceLoop->PlayingClip(), sound.menuSound);
    engine::Resources::SetRoots({});
}

TEST_F(HubTest, EveryChangeOfProgressIsReadBackAfterARestart) {
    const content::ContentSet& content = AuthoredContent();
    // Declared outside the block so that the first run's key can be compared with the second's.
    std::string key;
    {
        // The inner block ends this Run before ReopenStorage, so no world is still using the
        // storage when it is replaced.
        Run run(content, *storage);
        StaticComponents& hub = *run.hub;
        key = hub.key;
        hub.coinManager->GetData(CoinType::Yellow)->Increase(EasyTool::EasyInt(750));
        hub.coinManager->GetData(CoinType::Green)->Increase(std::string_view("3"));
        hub.Experience->IncreaseExperience(EasyTool::EasyInt(10000));
        // Registering the same item again raises its count: item 0 ends at 2 and item 10 at 1.
        hub.Inventory->Register(0);
        hub.Inventory->Register(0);
        hub.Inventory->Register(10);
        hub.Mission->Register(1);
        // Each call adds one to the score kept for this map, so two calls give the 2 read back
        // below.
        hub.Mission->InsertScore(nullptr, content.mapList.GetData(0));
        hub.Mission->InsertScore(nullptr, content.mapList.GetData(0));
        // The character is chosen before the skin, because skin index 1 refers to the skins of
        // character 10.
        hub.UserData->OverrideCharacter(*content.FindCharacter("10"));
        hub.UserData->OverrideSkin(1);
        hub.UserData->NicknameColor(4);
        hub.upgradeManager->OnPurchase(AttributeType::Power);
        hub.upgradeManager->OnPurchase(AttributeType::Power);
        // The level is stored directly under character 10's key; after the restart it yields the
        // transformation list {0, 1, 2}.
        Encrypted().SetInt(UserData::TransformationKey("10"), 2);
        hub.UserData->OverrideTransformation(2);
    }
    ReopenStorage();
    Run run(content, *storage);
    StaticComponents& hub = *run.hub;
    EXPECT_EQ(hub.key, key);
    EXPECT_EQ(hub.coinManager->GetData(CoinType::Yellow)->value.GetValue(), 750);
    EXPECT_EQ(hub.coinManager->GetData(CoinType::Green)->value.GetValue(), 3);
    // Red was never increased, so its 0 shows that the other coins' amounts aren't mixed up with
    // it.
    EXPECT_EQ(hub.coinManager->GetData(CoinType::Red)->value.GetValue(), 0);
    EXPECT_EQ(hub.Experience->experience.GetValue(), 10000);
    // Only the experience is raised above; 10000 points must read back as level 11.
    EXPECT_EQ(hub.Experience->Level(), 11);
    ASSERT_NE(hub.Inventory->GetInventoryData(0), nullptr);
    EXPECT_EQ(hub.Inventory->GetInventoryData(0)->Value, 2);
    EXPECT_EQ(hub.Inventory->GetInventoryData(10)->Value, 1);
    const GlobalMissionProgress* progress = hub.Mission->GetProgress(1);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->scoreData.at(0).Score, 2);
    UserData& profile = *hub.UserData;
    EXPECT_EQ(profile.SelectedCharacter()->id, "10");
    EXPECT_EQ(profile.CharacterSkin(), 1);
    EXPECT_EQ(profile.NicknameColor(), 4);
    EXPECT_EQ(profile.CharacterTransformation(), 2);
    EXPECT_EQ(profile.TransformationData(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(hub.upgradeManager->GetUpgradeValue(AttributeType::Power), 2);
    // The outfit must be the one of skin 1 of character 10, so character and skin index have to be
    // restored together.
    EXPECT_EQ(hub.CustomizationManager->Data(),
              content.FindCharacter("10")->SkinShop[1].OutfitData);
    EXPECT_EQ(hub.CustomizationManager->RaceType(), Race::Tigerman);
}

TEST_F(HubTest, TheTransformationListFollowsTheStoredLevelsOrThePlayersChoice) {
    struct Case {
        int level;
        const char* custom;
        std::vector<int> expected;
    };
    // Level 2 alone gives every step from 0 to 2. A stored list wins over the level, so [0,2]
    // leaves out 1 and 3. Text that isn't a list is ignored and level 1 gives {0, 1}.
    for (const Case& c :
         {Case{2, nullptr, {0, 1, 2}}, Case{3, "[0,2]", {0, 2}}, Case{1, "not a list", {0, 1}}}) {
        Encrypted().SetInt(UserData::TransformationKey("00"), c.level);
        // All cases share one storage, so the case without a custom list must come first; the
        // later ones overwrite the list before it.
        if (c.custom) Encrypted().SetString(UserData::CustomTransformationKey("00"), c.custom);
        Run run(AuthoredContent(), *storage);
        EXPECT_EQ(run.hub->UserData->TransformationData(), c.expected) << c.level;
    }
}

TEST_F(HubTest, AStoredCharacterThatNoLongerExistsSelectsNothing) {
    // The unknown id stays unresolved instead of being replaced by a starting character, so there
    // is no outfit to wear either.
    Encrypted().SetString("currentCharacter", "gone");
    Encrypted().SetInt("currentCharacterSkin", 7);
    Run run(AuthoredContent(), *storage);
    EXPECT_EQ(run.hub->UserData->SelectedCharacter(), nullptr);
    EXPECT_TRUE(run.hub->CustomizationManager->Data().empty());
}

TEST_F(HubTest, ASkinIndexBeyondTheCharactersSkinsWearsTheFirstSkin) {
    // The character here is the valid starting one, so index 7 falls back to entry 0 of its skins.
    Encrypted().SetInt("currentCharacterSkin", 7);
    Run run(AuthoredContent(), *storage);
    EXPECT_EQ(run.hub->CustomizationManager->Data(),
              AuthoredContent().FindCharacter("00")->SkinShop[0].OutfitData);
}

TEST_F(HubTest, TheAnnouncementCarriesTheProfile) {
    Run run(AuthoredContent(), *storage);
    run.hub->UserData->NicknameColor(3);
    UserNetworkData announcement = run.hub->UserData->NetworkData();
    EXPECT_EQ(announcement.data, "00");
    // The text is compared as a whole, so field names, their order and the lack of spaces are all
    // part of the check.
    EXPECT_EQ(announcement.ToJson(),
              R"({"data":"00","characterTransformation":0,"characterSkin":0,"nicknameColor":3})");
    auto parsed = UserNetworkData::FromJson(announcement.ToJson());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->nicknameColor, 3);
    // A number where the id text belongs is refused, and the result is empty.
    EXPECT_FALSE(UserNetworkData::FromJson(R"({"data":1})"));
}

TEST_F(HubTest, AHeadlessRunStoresTheKeyAndCharacterAndASecondRunKeepsThem) {
    // The test lets go of its storage before the program opens the same folder, and reopens it
    // afterwards to read what was written.
    storage.reset();
    std::string arguments = "--headless --frames 3 --data-dir " + dir.string();
    int exitCode = -1;
    std::string output = RunClient(arguments, exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    ReopenStorage();
    std::string key = Encrypted().GetString("key");
    EXPECT_FALSE(key.empty());
    EXPECT_EQ(Encrypted().GetString("currentCharacter"), "00");
    storage.reset();
    // The second run finds a key already stored and must leave it alone instead of drawing a new
    // one.
    output = RunClient(arguments, exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    ReopenStorage();
    EXPECT_EQ(Encrypted().GetString("key"), key);
    EXPECT_EQ(Encrypted().GetString("currentCharacter"), "00");
}

TEST_F(HubTest, TheGameRefusesToStartWithBrokenContent) {
    std::filesystem::path assets = dir / "assets";
    std::filesystem::create_directories(assets);
    // Working on a copy lets one content file be broken while the source data stays as it is.
    std::filesystem::copy(SKYFRAY_SOURCE_DATA_DIR, assets / "data");
    // Opening the stream empties the copied file, so only this cut-off JSON remains in it.
    std::ofstream(assets / "data" / "maps.json") << "{\"mapList\": [{\"id\": ";
    int exitCode = -1;
    std::string output = RunClient("--headless --frames 3 --assets-dir " + assets.string() +
                                       " --data-dir " + (dir / "progress").string(),
                                   exitCode);
    EXPECT_NE(exitCode, 0);
    EXPECT_THAT(output, ::testing::HasSubstr("maps.json: not valid JSON"));
    // The failed start must also leave no save file behind, so broken content can't touch the
    // player's progress.
    EXPECT_FALSE(std::filesystem::exists(dir / "progress" / "secure.dat"));
}

}  // namespace
