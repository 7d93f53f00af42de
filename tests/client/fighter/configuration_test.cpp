/*
 * Configures fighters from announcement text and checks what they become: their level, layer,
 * techniques, look and attribute numbers. Each test builds a FighterFixture, applies an
 * announcement through Configure(), and in several cases then steps between levels with
 * OnRequestTransformation. Results are read back from the fighter's own components and from the
 * fixture's HUD and arena recorders. Arena flags take effect while configuring or transforming, so
 * a test sets them before that call. The expected numbers, such as power 10 at level 0, come from
 * authored content and move with it.
 */
#include <gtest/gtest.h>

#include "client/appearance/customize_character.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/fighter_assembly.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/rpcs.h"
#include "client/records/customization_database.h"
#include "client/records/inventory_item.h"
#include "engine/box_collider.h"
#include "fighter_fixture.h"
#include "support/test_data_dir.h"

namespace {

using fighter_test::Announcement;
using fighter_test::FighterFixture;

constexpr const char* kNoUpgrades = "[]";

// Takes the base type so that local and remote fighters go through the same call. The name is
// fixed, and the naming test expects that very text on the game object.
void Configure(BasePlayerInstance& f, const std::string& announcement, const std::string& team,
               int networkId = 4) {
    f.Configuration()->Configure("Kaio", team, announcement, kNoUpgrades, networkId, 0);
}

// With {3, 0, 1} the fighter starts at 0, or at 3 in reverse, whatever position those levels had
// in the announcement. A list of one level starts at 0 both ways.
TEST(Configuration, TheLevelsAreSortedAndStartAtTheBottomOrTheTopWithReverseTransformation) {
    struct Case {
        std::vector<int> levels;
        bool reverse;
        int level;
        Alternative firstOffer;
    };
    for (const Case& c :
         {Case{{0}, false, 0, Alternative::Default}, Case{{0}, true, 0, Alternative::Default},
          Case{{3, 0, 1}, false, 0, Alternative::Default},
          Case{{3, 0, 1}, true, 3, Alternative::Alternative2}}) {
        FighterFixture t;
        // The flag must be set before Configure(), which picks the starting level.
        t.arena.reverse = c.reverse;
        Configure(*t.fighter, Announcement("00", 0, c.levels), "NT");
        ControllerTransformation& transformation = *t.fighter->TransformationController();
        EXPECT_EQ(transformation.Transformation(), c.level) << c.levels.size() << c.reverse;
        EXPECT_EQ(transformation.NextTransformation(), c.firstOffer);
        if (c.levels.size() == 3) {
            EXPECT_EQ(transformation.TransformationData, (std::vector<int>{0, 1, 3}));
        }
    }
}

TEST(Configuration, TheLocalFighterIsFollowedAnnouncedAndNamed) {
    FighterFixture t;
    Configure(*t.fighter, Announcement("00", 1, {0, 1}), "NT", 12);
    EXPECT_EQ(t.fighter->NetworkID(), 12);
    EXPECT_EQ(t.fighter->GetGameObject().Name(), "Kaio");
    // The arena recorder keeps different kinds of calls in one list, so the test looks for this
    // entry instead of comparing the whole list.
    EXPECT_NE(std::find(t.arena.calls.begin(), t.arena.calls.end(), "OwnerIt"),
              t.arena.calls.end());
    EXPECT_EQ(t.hud.looks, std::vector<int>{0});
    EXPECT_FALSE(t.fighter->Attributes()->TechniqueData().empty());
    EXPECT_FALSE(t.fighter->Customize()->ElementData().empty()) << "the rig shows the look";
    // Both sides are pointers, so this asks for the very record of level 0 and not just for equal
    // values.
    EXPECT_EQ(t.fighter->Customize()->BaseAttribute(),
              t.fighter->Attributes()
                  ->GetRaceProperty()
                  ->GetTransformationProperty(Transformation::Good)
                  ->GetMultipler(0));
}

TEST(Configuration, ATeamPutsTheFighterAndItsHitBoxOnTheTeamsLayer) {
    struct Case {
        const char* team;
        int layer;
        const char* tag;
    };
    // Team names match by exact case: "t2" gets layer 0 and "Untagged", the same as "NT".
    for (const Case& c : {Case{"T1", 12, "team 1"}, Case{"T2", 13, "team 2"},
                          Case{"NT", 0, "Untagged"}, Case{"t2", 0, "Untagged"}}) {
        FighterFixture t;
        BasePlayerInstance& remote = t.RemoteFighter();
        Configure(remote, Announcement("10", 0, {0}), c.team);
        EXPECT_EQ(remote.GetGameObject().Layer(), c.layer) << c.team;
        EXPECT_EQ(remote.GetGameObject().Tag(), c.tag) << c.team;
        // The hit box is a separate child object, so its layer is checked apart from the body's.
        EXPECT_EQ(
            remote.Configuration()->OpponentController->damageCollider->GetGameObject().Layer(),
            c.layer)
            << c.team;
        EXPECT_EQ(remote.Configuration()->Layer, c.layer) << c.team;
        EXPECT_TRUE(t.hud.looks.empty()) << "another player's look is not the HUD's";
    }
}

TEST(Configuration, ALevelThatForcesATechniqueColourGivesItBackAtTheNextLevel) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    // Three levels put two steps between the start and the level that forces a colour. One step
    // back then lands on level 2, where the announced colours must return.
    Configure(f, Announcement("00", 0, {0, 2, 3}), "NT");
    const BaseAttribute& top = *f.Attributes()
                                    ->GetRaceProperty()
                                    ->GetTransformationProperty(Transformation::Good)
                                    ->GetMultipler(3);
    ASSERT_TRUE(top.overrideTechniqueColor);
    std::vector<int> announced;
    for (const TechniqueCustomObject& technique : f.Attributes()->TechniqueData()) {
        announced.push_back(technique.Alternative());
    }
    // If the announced colour equalled the forced one, the checks below could pass without any
    // colour changing.
    ASSERT_NE(announced.front(), top.techniqueColorIndex);

    f.NetworkPlayer()->OnRequestTransformation(true);
    f.NetworkPlayer()->OnRequestTransformation(true);
    ASSERT_EQ(f.TransformationController()->Transformation(), 3);
    for (const TechniqueCustomObject& technique : f.Attributes()->TechniqueData()) {
        EXPECT_EQ(technique.Alternative(), top.techniqueColorIndex);
    }
    f.NetworkPlayer()->OnRequestTransformation(false);
    std::vector<int> after;
    for (const TechniqueCustomObject& technique : f.Attributes()->TechniqueData()) {
        after.push_back(technique.Alternative());
    }
    EXPECT_EQ(after, announced);
    // The first 0 comes from Configure(), the other entries from the three requests in order.
    EXPECT_EQ(t.hud.looks, (std::vector<int>{0, 2, 3, 2})) << "each step shows the new look";
}

TEST(Configuration, EachLevelHasItsOwnNumbers) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    Configure(f, Announcement("00", 0, {0, 1, 2, 3}), "NT");
    EXPECT_FLOAT_EQ(f.Attributes()->AttributePower(), 10);
    f.NetworkPlayer()->OnRequestTransformation(true);
    EXPECT_FLOAT_EQ(f.Attributes()->AttributePower(), 13);
    // Going up to level 2 and back must land on 13 again, so the numbers have to be worked out
    // from the race's values and not from those held before the step.
    f.NetworkPlayer()->OnRequestTransformation(true);
    f.NetworkPlayer()->OnRequestTransformation(false);
    EXPECT_FLOAT_EQ(f.Attributes()->AttributePower(), 13) << "level 1's numbers, not level 2's";
    // The flag counts from the next transformation, after which power comes from the race's
    // generic set. Entry 0 of that set is its power.
    t.arena.ignoreAttributes = true;
    f.NetworkPlayer()->OnRequestTransformation(true);
    const RaceProperty& human = *f.Attributes()->GetRaceProperty();
    EXPECT_FLOAT_EQ(f.Attributes()->AttributePower(),
                    human.genericAttribute.attributeData[0].value);
}

// An announcement that can't be read leaves the fighter at level 0 with no level above it, so a
// request to go up changes nothing. In the third case the outer object is well formed, but its
// data text holds an array instead of an object.
TEST(Configuration, AnUnreadableAnnouncementLeavesAFighterWithoutTechniquesOrRace) {
    for (const char* announcement :
         {"", "{}", R"({"data": "[]", "characterTransformation": 0, "characterSkin": 0,
                        "nicknameColor": 0})"}) {
        FighterFixture t;
        BasePlayerInstance& remote = t.RemoteFighter();
        Configure(remote, announcement, "NT");
        EXPECT_TRUE(remote.Attributes()->TechniqueData().empty()) << announcement;
        EXPECT_EQ(remote.TransformationController()->Transformation(), 0);
        remote.NetworkPlayer()->OnRequestTransformation(true);
        EXPECT_EQ(remote.TransformationController()->Transformation(), 0);
    }
}

TEST(Configuration, AnotherPlayersUnknownTechniquesItemsAndLevelsAreSkipped) {
    FighterFixture t;
    BasePlayerInstance& remote = t.RemoteFighter();
    // Announcement() takes its techniques from an authored skin, so entries with unknown ids have
    // to be put together by hand. The lists are themselves JSON text, hence the strings.
    CustomNetworkData custom;
    custom.customizeData = "[]";
    custom.techniqueData = R"([{"techniqueId": 999, "techniqueColor": 0},
                              {"techniqueId": 0, "techniqueColor": 1}])";
    custom.customItemData = "[123456]";
    custom.transformationData = "[0, 77]";
    custom.raceType = Race::Human;
    custom.transformationType = Transformation::Good;
    Configure(remote, UserNetworkData(custom.ToJson(), 0, 0, 0).ToJson(), "NT");
    EXPECT_EQ(remote.Attributes()->TechniqueData().size(), 1u);
    EXPECT_EQ(remote.Configuration()->inventoryItemReference, nullptr);
    remote.NetworkPlayer()->OnRequestTransformation(true);
    // Level 77 stays in the list and can be entered. What the race lacks is a record for it, so
    // power remains at the 10 of level 0.
    EXPECT_EQ(remote.TransformationController()->Transformation(), 77);
    EXPECT_FLOAT_EQ(remote.Attributes()->AttributePower(), 10)
        << "a level the race lacks keeps the numbers it had";
}

TEST(Configuration, APowerUpCarriedIntoTheLifeCountsFromTheNextTransformation) {
    const CustomizationDatabase& database = testsupport::AuthoredContent().customDatabase;
    const OutfitInventoryItem* powerUp = nullptr;
    // Items of other types cast to null and outfits without data are passed over, so the loop
    // stops at the first outfit that carries bonuses.
    for (const BaseInventoryItem* item : database.itemDatabase) {
        powerUp = dynamic_cast<const OutfitInventoryItem*>(item);
        if (powerUp && !powerUp->data.empty()) break;
    }
    ASSERT_NE(powerUp, nullptr);
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    Configure(f, Announcement("00", 0, {0, 1}, "[" + std::to_string(powerUp->id) + "]"), "NT");
    EXPECT_EQ(f.Configuration()->inventoryItemReference, powerUp);
    float power = f.Attributes()->AttributePower();
    EXPECT_FLOAT_EQ(power, 10) << "not yet";
    f.NetworkPlayer()->OnRequestTransformation(true);
    // An item's data can hold entries for other attributes, so just the power entries are summed.
    // A bonus of 2 would make the expected value 13 + 2 = 15.
    float bonus = 0;
    for (const AttributeProperty& addition : powerUp->data) {
        if (addition.type == AttributeType::Power) bonus += addition.value.Get();
    }
    EXPECT_FLOAT_EQ(f.Attributes()->AttributePower(), 13 + bonus);
}

}  // namespace

namespace {

TEST(Configuration, ARemovedFighterGivesItsRigsSlotsBackToThePool) {
    FighterFixture t;
    BasePlayerInstance& remote = t.RemoteFighter();
    Configure(remote, Announcement("10", 0, {0}), "NT");
    // This counts the slots made for the whole world. The free count can match it later because
    // the local fighter, given no announcement here, holds none.
    size_t created = t.pool->CreatedCount();
    ASSERT_GT(created, 0u);
    DestroyFighter(remote);
    t.Frames(1);
    EXPECT_EQ(t.pool->FreeCount(), created);
    BasePlayerInstance& next = t.RemoteFighter();
    // The announcement is the same as before, so this rig needs no more slots than the removed one
    // gave back.
    Configure(next, Announcement("10", 0, {0}), "NT");
    EXPECT_EQ(t.pool->CreatedCount(), created) << "the next fighter reuses them";
}

}  // namespace
