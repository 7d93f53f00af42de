/*
 * Checks that the authored data loads and is broad enough to be useful. The first test runs the
 * content checker as a separate program on the source folder and reads its exit code and output.
 * The others look at the content set loaded in this process: one at what characters and races
 * offer, one at whether the kinds of records are covered. They set lower bounds where the data may
 * grow and exact numbers where it should not change unnoticed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "support/run_command.h"
#include "support/test_data_dir.h"

namespace {

using testsupport::RunCommand;

using ::testing::HasSubstr;
using testsupport::AuthoredContent;

TEST(AuthoredContent, TheCheckerAcceptsTheShippedDataAndSaysWhatItLoaded) {
    // Starts at a failing value, so success has to come from the command itself.
    int exitCode = -1;
    std::string output = RunCommand(
        std::string(SKYFRAY_CONTENT_BINARY) + " check " + SKYFRAY_SOURCE_DATA_DIR, exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_THAT(output, HasSubstr("loaded: 2 categories"));
    EXPECT_THAT(output, HasSubstr("ok: "));
}

TEST(AuthoredContent, TheCatalogueOffersWhatAMatchAndTheMenusNeed) {
    const content::ContentSet& content = AuthoredContent();
    EXPECT_GE(content.characterDatabase.size(), 2u);
    auto characters = content.Characters();
    EXPECT_GE(characters.size(), 4u);
    ASSERT_NE(content.FindCharacter("00"), nullptr);
    std::set<Race> races;
    for (const auto* character : characters) {
        races.insert(character->Race);
        EXPECT_GE(character->SkinShop.size(), 2u) << character->id;
        EXPECT_FALSE(character->Data.empty()) << character->id;
        EXPECT_FALSE(character->MissionData.empty()) << character->id;
    }
    // Compared as a whole set: both races need at least one character, and a character of some
    // other race would fail as well.
    EXPECT_EQ(races, (std::set<Race>{Race::Human, Race::Tigerman}));
    for (Race race : {Race::Human, Race::Tigerman}) {
        const RaceProperty* entry = content.customDatabase.GetRace(race);
        ASSERT_NE(entry, nullptr);
        for (Transformation line :
             {Transformation::Good, Transformation::Malignant, Transformation::Neutral}) {
            const TransformationProperty* property = entry->GetTransformationProperty(line);
            ASSERT_NE(property, nullptr) << EnumName(race) << " " << EnumName(line);
            // Each of the three lines of each race needs at least three entries here.
            EXPECT_GE(property->multiplier.size(), 3u);
        }
    }
}

TEST(AuthoredContent, EveryKindOfRecordIsRepresented) {
    const content::ContentSet& content = AuthoredContent();
    std::set<TechniqueType> types;
    std::set<TechniqueDamageType> damageTypes;
    for (const auto& entry : content.customDatabase.TechniqueDatabase) {
        types.insert(entry.techniqueProperty->type);
        damageTypes.insert(entry.techniqueProperty->damageType);
    }
    // The set keeps each type once, so its size equals the number of named values only if none
    // lacks a record. A value added to the enum fails here until some technique uses it.
    EXPECT_EQ(types.size(), EnumNames<TechniqueType>::entries.size());
    EXPECT_EQ(damageTypes.size(), EnumNames<TechniqueDamageType>::entries.size());

    std::set<GlobalMissionType> missionTypes;
    for (const auto& mission : content.missionDatabase.database) {
        missionTypes.insert(mission.Type);
    }
    EXPECT_EQ(missionTypes.size(), EnumNames<GlobalMissionType>::entries.size());

    std::set<std::string> rewardKinds;
    for (const auto& reward : content.rewards) {
        // The rewards are held by pointer, and typeid of the object pointed to gives its actual
        // class, so this counts the different reward classes in use.
        rewardKinds.insert(typeid(*reward).name());
    }
    EXPECT_EQ(rewardKinds.size(), 6u);

    std::set<InventoryItemType> itemTypes;
    for (const auto& item : content.items) {
        itemTypes.insert(item->type);
    }
    // Only these two item types are required; others may be absent.
    EXPECT_TRUE(itemTypes.count(InventoryItemType::Bean));
    EXPECT_TRUE(itemTypes.count(InventoryItemType::PowerUP));

    EXPECT_EQ(content.mapList.mapList.size(), 3u);
    for (const char* code : {"O", "B", "G"}) {
        EXPECT_NE(content.others.GetGameModeWithProperly(code), nullptr) << code;
    }
    for (const char* code : {"DM", "TM"}) {
        EXPECT_NE(content.others.GetMatchWithProperly(code), nullptr) << code;
    }
    EXPECT_EQ(content.coins.size(), 4u);
    // at() throws on a missing entry, so an empty host list fails the test cleanly instead of
    // reading past the end.
    EXPECT_EQ(content.configuracaoKavo.hostConfig.at(0).hostList.at(0).ipToConnect, "127.0.0.1");
}

}  // namespace
