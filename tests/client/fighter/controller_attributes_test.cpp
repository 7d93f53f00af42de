/*
 * Checks how ControllerAttributes works out a fighter's numbers and its technique list. A level's
 * operations are applied to the race's values, then upgrades and item bonuses are added; the
 * generic set instead replaces the numbers as it stands. The fixture supplies a small handmade
 * race and one upgrade track, so results can be worked out on paper, while techniques come from
 * the authored catalogue. Databases and race are set first, then bonuses, and ConfigureAttribute
 * comes last because it is the step that brings them into the numbers.
 */
#include <gtest/gtest.h>

#include "client/fighter/controller_attributes.h"
#include "client/records/customization_database.h"
#include "client/stores/upgrade_manager.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

// Values take their types by position from kCharacterAttributeOrder, so the list must not be
// longer than that order. Swapping two values here gives them to each other's attributes.
std::vector<Attribute> RaceList(std::vector<float> values) {
    std::vector<Attribute> list;
    for (size_t i = 0; i < values.size(); ++i) {
        list.emplace_back(kCharacterAttributeOrder[i], values[i]);
    }
    return list;
}

// A value of its own for every type, so a reader of the wrong position shows.
float Distinct(AttributeType type) {
    // Power is number 0, so it gets 10. The offset keeps that value apart from a slot left at
    // zero.
    return 10.0f + static_cast<float>(type);
}

// Operations match the race's values by position, the first one acting on power. The list may be
// shorter than the race's: values without an operation stay as they are.
BaseAttribute Level(std::vector<CustomAttribute> operations) {
    BaseAttribute level;
    level.attributeData = std::move(operations);
    return level;
}

// An outfit item's bonus list of one entry.
std::vector<AttributeProperty> Bonus(AttributeType type, float value) {
    AttributeProperty bonus;
    bonus.type = type;
    bonus.value = value;
    return {bonus};
}

// The 0 is not used in any sum: an ignored entry keeps the race's value, so power 10 stays 10.
constexpr CustomAttribute Ignore{CustomMath::ignore, 0};

// Gives each test a fighter with its race already configured but no level applied, so a test calls
// ConfigureAttribute or ConfigureGenericAttribute itself before reading numbers.
class ControllerAttributesTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ProvideStorage(world);
        race.type = Race::Human;
        // Positions 0, 1, 3 and 5 are power, defense, speed and combo speed, here 10, 10, 3 and
        // 1.5.
        race.attribute.attributeData = RaceList({10, 10, 2, 3, 1, 1.5f, 2, 1});
        race.attribute.jumpSpeed = {6, 5};
        // Power 7 and speed 2 differ from the 10 and 3 above, so a result shows which of the two
        // sets it came from.
        race.genericAttribute.attributeData = RaceList({7, 7, 1, 2, 0.5f, 1, 2, 0.5f});
        race.genericAttribute.jumpSpeed = {4};
        Upgrade power;
        power.Key = "upgradePower";
        power.Type = AttributeType::Power;
        // One upgrade step is worth this much: three steps of power add 3 * 2 = 6.
        power.factor = 2;
        tracks = {power};
        auto& object = world.CreateObject("fighter");
        upgrades = &object.AddComponent<UpgradeManager>();
        // The manager keeps a pointer into the vector, so tracks must not grow or be reassigned
        // after this line.
        upgrades->database = {&tracks[0]};
        attributes = &object.AddComponent<ControllerAttributes>();
        attributes->UseDatabases(&testsupport::AuthoredContent().customDatabase, upgrades);
        attributes->ConfigureCustomCharacter(race, Race::Human, Transformation::Good);
    }

    engine::World world;
    RaceProperty race;
    std::vector<Upgrade> tracks;
    UpgradeManager* upgrades = nullptr;
    ControllerAttributes* attributes = nullptr;
};

// Bonuses are added after the level's multiplication. Power is 10 * 1.5 + 3 * 2 = 21, where adding
// first would give 24. Defense is 10 * 1.5 + 1 = 16, where adding first would give 16.5.
TEST_F(ControllerAttributesTest, TheWorkedExample) {
    attributes->upgradeData = {UpgradeFactor(AttributeType::Power, 3)};
    attributes->ConfigureAdditionalAttributes(Bonus(AttributeType::Defense, 1));
    attributes->ConfigureAttribute(Level({{CustomMath::multiplication, 1.5f},
                                          {CustomMath::multiplication, 1.5f},
                                          Ignore,
                                          {CustomMath::addition, 0.5f},
                                          Ignore,
                                          Ignore,
                                          Ignore,
                                          Ignore}));
    EXPECT_FLOAT_EQ(attributes->AttributePower(), 21);
    EXPECT_FLOAT_EQ(attributes->AttributeDefense(), 16);
    EXPECT_FLOAT_EQ(attributes->AttributeEnergy(), 2);
    EXPECT_FLOAT_EQ(attributes->AttributeSpeed(), 3.5f);
    EXPECT_FLOAT_EQ(attributes->AttributeCombatSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(attributes->MovementSpeed(), 3.5f);
    EXPECT_FLOAT_EQ(attributes->AttributeSP(), 1);
    EXPECT_FLOAT_EQ(attributes->FlyEnergyRate(), 1);
    EXPECT_EQ(attributes->JumpSpeed, (std::vector<float>{6, 5}));
    // Combat switches the movement speed from the walking value 3.5 to the combo speed 1.5.
    // Leaving combat switches it back without the level being applied again.
    attributes->OnCombat(true);
    EXPECT_FLOAT_EQ(attributes->MovementSpeed(), 1.5f);
    attributes->OnCombat(false);
    EXPECT_FLOAT_EQ(attributes->MovementSpeed(), 3.5f);
}

TEST_F(ControllerAttributesTest, OperationsApplyToTheRaceValuesOnly) {
    struct Case {
        CustomAttribute power;
        float expected;
    };
    for (Case c :
         {Case{Ignore, 10}, Case{{CustomMath::equals, 0}, 0}, Case{{CustomMath::addition, 4}, 14},
          Case{{CustomMath::subtraction, 4}, 6}, Case{{CustomMath::multiplication, 3}, 30},
          Case{{CustomMath::division, 4}, 2.5f}}) {
        // The cases run one after another on the same fighter, so a result must not build on the
        // one before. Multiplying by 3 gives 30 from the race's 10, not 18 from the 6 that
        // subtraction left. Defense has no operation in the list and stays 10.
        attributes->ConfigureAttribute(Level({c.power}));
        EXPECT_FLOAT_EQ(attributes->AttributePower(), c.expected) << EnumName(c.power.math);
        EXPECT_FLOAT_EQ(attributes->AttributeDefense(), 10);
    }
}

// Level one gives 10 * 1.5 + 2 = 17 and level two 10 * 2 + 2 = 22. Applying level one to the 22
// already held would give 35 instead of 17, so the race's values have to be kept apart from the
// current numbers.
TEST_F(ControllerAttributesTest, TransformingBackGivesTheLowerLevelsNumbersExactly) {
    BaseAttribute one = Level({{CustomMath::multiplication, 1.5f}});
    BaseAttribute two = Level({{CustomMath::multiplication, 2}});
    attributes->upgradeData = {UpgradeFactor(AttributeType::Power, 1)};
    attributes->ConfigureAttribute(one);
    float levelOne = attributes->AttributePower();
    attributes->ConfigureAttribute(two);
    EXPECT_FLOAT_EQ(attributes->AttributePower(), 22);
    attributes->ConfigureAttribute(one);
    EXPECT_FLOAT_EQ(attributes->AttributePower(), levelOne);
    EXPECT_FLOAT_EQ(levelOne, 17);
}

// The fixture's one track is for power, so five steps of defense find no factor and count as zero
// instead of failing.
TEST_F(ControllerAttributesTest, UpgradesTheCatalogueDoesNotKnowAddNothing) {
    attributes->upgradeData = {UpgradeFactor(AttributeType::Defense, 5)};
    attributes->ConfigureAttribute(Level({}));
    EXPECT_FLOAT_EQ(attributes->AttributeDefense(), 10);
}

// The upgrade would be worth 6 and the item 5. Both are in place before the generic set is
// applied, yet power is the plain 7 and not 18.
TEST_F(ControllerAttributesTest, IgnoreAttributeMatchesUseTheFlatSetWithoutBonuses) {
    attributes->upgradeData = {UpgradeFactor(AttributeType::Power, 3)};
    attributes->ConfigureAdditionalAttributes(Bonus(AttributeType::Power, 5));
    attributes->ConfigureGenericAttribute(race.genericAttribute);
    EXPECT_FLOAT_EQ(attributes->AttributePower(), 7);
    EXPECT_FLOAT_EQ(attributes->MovementSpeed(), 2);
    EXPECT_FLOAT_EQ(attributes->AttributeSP(), 0.5f);
    EXPECT_EQ(attributes->JumpSpeed, std::vector<float>{4});
}

TEST_F(ControllerAttributesTest, UpgradeListsArriveAsJson) {
    // The text overload fills upgradeData, while the overload taking a property list adds item
    // bonuses. Type 0 is power.
    EXPECT_TRUE(attributes->ConfigureAdditionalAttributes(R"([{"Type":0,"Value":2.0}])"));
    ASSERT_EQ(attributes->upgradeData.size(), 1u);
    EXPECT_EQ(attributes->upgradeData[0].Type, AttributeType::Power);
    EXPECT_FLOAT_EQ(attributes->upgradeData[0].Value, 2);
    // The broken texts are an unknown type number, text that is not JSON, and an object where a
    // list belongs. Each returns false, and the list still has one entry.
    for (const char* broken : {"[{\"Type\":42,\"Value\":1}]", "not json", "{\"Type\":0}"}) {
        EXPECT_FALSE(attributes->ConfigureAdditionalAttributes(broken)) << broken;
        EXPECT_EQ(attributes->upgradeData.size(), 1u) << broken;
    }
}

TEST_F(ControllerAttributesTest, TechniquesTakeHumanSettingsAndSearchByDamageTypeInOrder) {
    const auto& database = testsupport::AuthoredContent().customDatabase;
    // Catalogue 1 and 4 are both small balls; 2 is the blast.
    attributes->ConfigureTechnique({{2, 1}, {4, 3}, {1, 0}});
    ASSERT_EQ(attributes->TechniqueData().size(), 3u);
    const RaceProperty* human = database.GetRace(Race::Human);
    // Settings belong to the race and are looked up by the technique's configId, so this compares
    // pointers to the human record.
    EXPECT_EQ(attributes->GetTechnique(size_t{0})->Settings(),
              human->GetTechniqueProperty(database.GetTechnique(2)->configId));
    // Ids 4 and 1 both match, and 4 wins because it stands earlier in the fighter's own list.
    // Catalogue order would have given 1.
    EXPECT_EQ(attributes->GetTechnique(TechniqueDamageType::SmallBall),
              attributes->GetTechnique(size_t{1}));
    EXPECT_EQ(attributes->GetTechnique(TechniqueDamageType::EnergyBall), nullptr);

    // The overload taking a number forces one colour on the whole list and raises the flag. The
    // overload taking the list, used below, gives the techniques back their own colours and clears
    // it.
    attributes->OverrideTechniqueColor(3);
    EXPECT_TRUE(attributes->IsOverrideTechniqueColor);
    for (const auto& technique : attributes->TechniqueData()) {
        EXPECT_EQ(technique.Alternative(), 3);
    }
    attributes->OverrideTechniqueColor(std::vector<TechniqueData>{{2, 1}, {4, 3}, {1, 0}});
    EXPECT_FALSE(attributes->IsOverrideTechniqueColor);
    EXPECT_EQ(attributes->GetTechnique(size_t{0})->Alternative(), 1);
    EXPECT_EQ(attributes->GetTechnique(size_t{2})->Alternative(), 0);
}

TEST_F(ControllerAttributesTest, EveryReaderReadsTheEntryOfItsOwnType) {
    CharacterAttribute set;
    for (AttributeType type : kCharacterAttributeOrder) {
        set.attributeData.emplace_back(type, Distinct(type));
    }
    set.jumpSpeed = {1};
    struct SetReader {
        AttributeType type;
        float (CharacterAttribute::*read)() const;
    };
    for (SetReader r :
         {SetReader{AttributeType::Power, &CharacterAttribute::Power},
          SetReader{AttributeType::Defense, &CharacterAttribute::Defense},
          SetReader{AttributeType::EnergyRate, &CharacterAttribute::Energy},
          SetReader{AttributeType::Speed, &CharacterAttribute::MoveSpeed},
          SetReader{AttributeType::SoulRate, &CharacterAttribute::SoulRate},
          SetReader{AttributeType::ComboSpeed, &CharacterAttribute::ComboSpeed},
          SetReader{AttributeType::FlySpeed, &CharacterAttribute::FlySpeed},
          SetReader{AttributeType::FlyEnergyRate, &CharacterAttribute::FlyEnergyRate}}) {
        EXPECT_FLOAT_EQ((set.*r.read)(), Distinct(r.type)) << EnumName(r.type);
    }

    // The controller keeps its slots in an order of its own, kFighterSlotOrder, so its readers
    // need a check separate from those of CharacterAttribute.
    ASSERT_EQ(attributes->attributeData.size(), kFighterSlotOrder.size());
    for (size_t i = 0; i < kFighterSlotOrder.size(); ++i) {
        EXPECT_EQ(attributes->attributeData[i].Type, kFighterSlotOrder[i]) << i;
    }
    // The generic set goes in without operations or bonuses, so a slot must read back exactly the
    // value Distinct() gave its type.
    attributes->ConfigureGenericAttribute(set);
    struct SlotReader {
        AttributeType type;
        float (ControllerAttributes::*read)() const;
    };
    // Speed appears twice because MovementSpeed reads the walking value as long as OnCombat(true)
    // has not been called.
    for (SlotReader r :
         {SlotReader{AttributeType::Power, &ControllerAttributes::AttributePower},
          SlotReader{AttributeType::Defense, &ControllerAttributes::AttributeDefense},
          SlotReader{AttributeType::EnergyRate, &ControllerAttributes::AttributeEnergy},
          SlotReader{AttributeType::Speed, &ControllerAttributes::AttributeSpeed},
          SlotReader{AttributeType::ComboSpeed, &ControllerAttributes::AttributeCombatSpeed},
          SlotReader{AttributeType::Speed, &ControllerAttributes::MovementSpeed},
          SlotReader{AttributeType::SoulRate, &ControllerAttributes::AttributeSP},
          SlotReader{AttributeType::FlyEnergyRate, &ControllerAttributes::FlyEnergyRate}}) {
        EXPECT_FLOAT_EQ((attributes->*r.read)(), Distinct(r.type)) << EnumName(r.type);
    }
}

TEST_F(ControllerAttributesTest, ConfiguringTechniquesAgainReplacesTheList) {
    struct Case {
        const char* name;
        std::vector<TechniqueData> list;
        std::vector<int> expectedIds;
    };
    // Each configuration follows the one before it on the same fighter.
    for (const Case& c :
         {Case{"three", {{2, 1}, {4, 3}, {1, 0}}, {2, 4, 1}},
          Case{"the same three again", {{2, 1}, {4, 3}, {1, 0}}, {2, 4, 1}},
          Case{"one", {{0, 0}}, {0}},
          Case{"a lacking last entry", {{2, 1}, {4, 0}, {999, 0}}, {2, 4}},
          Case{"only lacking entries", {{999, 0}}, {}},
          Case{"four after none", {{0, 0}, {1, 0}, {2, 0}, {4, 0}}, {0, 1, 2, 4}}}) {
        // A shorter list after a longer one must leave nothing behind, and a list of unknown ids
        // must leave none at all.
        attributes->ConfigureTechnique(c.list);
        std::vector<int> ids;
        for (const auto& technique : attributes->TechniqueData()) {
            ids.push_back(technique.Property()->id);
        }
        EXPECT_EQ(ids, c.expectedIds) << c.name;
        // The reference is an address inside the current list, so it has to be renewed with each
        // configuration. It names the last technique that was kept: with 999 at the end that is id
        // 4, and with an empty list it is null.
        const TechniqueCustomObject* last =
            c.expectedIds.empty() ? nullptr : &attributes->TechniqueData().back();
        EXPECT_EQ(attributes->techniqueObjectReference, last) << c.name;
    }
}

// A skipped entry leaves no gap, so id 0 moves up to position 0.
TEST_F(ControllerAttributesTest, ATechniqueThisBuildLacksIsSkipped) {
    attributes->ConfigureTechnique({{999, 0}, {0, 0}});
    ASSERT_EQ(attributes->TechniqueData().size(), 1u);
    EXPECT_EQ(attributes->GetTechnique(size_t{0})->Property()->id, 0);
}

}  // namespace
