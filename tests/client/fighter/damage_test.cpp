/*
 * Checks the damage rules on numbers taken from authored races. ControllerAttributes supplies the
 * power and defense of both sides, and EasyDamageCalculator turns the attacker's power and the
 * defender's defense into a loss that depends on the kind of hit and the guard. The expected
 * losses follow the ratio of power to defense, and blocking halves them.
 */
#include <gtest/gtest.h>

#include "client/fighter/controller_attributes.h"
#include "client/fighter/easy_damage_calculator.h"
#include "client/records/customization_database.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

using EasyTool::EasyDamageCalculator;

// Power and defense of an authored race at a level of its Good line.
struct Numbers {
    float power = 0;
    float defense = 0;
};

// The world lives just for this call, so the numbers are returned by value. There is no upgrade
// manager, which leaves the race and its level as the sources. The level must exist in the Good
// line, since its record is dereferenced.
Numbers AuthoredNumbers(Race race, int level) {
    const CustomizationDatabase& database = testsupport::AuthoredContent().customDatabase;
    engine::World world;
    auto& attributes = world.CreateObject("fighter").AddComponent<ControllerAttributes>();
    attributes.UseDatabases(&database, nullptr);
    const RaceProperty& record = *database.GetRace(race);
    attributes.ConfigureCustomCharacter(record, race, Transformation::Good);
    attributes.ConfigureAttribute(
        *record.GetTransformationProperty(Transformation::Good)->GetMultipler(level));
    return {attributes.AttributePower(), attributes.AttributeDefense()};
}

TEST(DamageRules, TheAuthoredNumbersGiveTheseLossesOpenAndBlocking) {
    Numbers humanTop = AuthoredNumbers(Race::Human, 3);
    Numbers tigerBase = AuthoredNumbers(Race::Tigerman, 0);
    // These stop the test if the authored content has changed, so that a failure further down
    // points to the damage rules.
    ASSERT_FLOAT_EQ(humanTop.power, 20);
    ASSERT_FLOAT_EQ(humanTop.defense, 18);
    ASSERT_FLOAT_EQ(tigerBase.power, 11);
    ASSERT_FLOAT_EQ(tigerBase.defense, 9);

    struct Case {
        const char* name;
        Numbers attacker;
        Numbers defender;
        // Energy ball and blast, small ball, melee per second; open then blocking.
        float ball, ballBlocked, small, smallBlocked, melee, meleeBlocked;
    };
    // For 20 on 9 the ratio is 2.2222. A ball takes a fifth of it, 0.4444, a small ball a third of
    // that, 0.1481, and melee a tenth, 0.2222.
    const Case cases[] = {
        {"Human level 3 on Tigerman level 0", humanTop, tigerBase, 0.444444f, 0.222222f, 0.148148f,
         0.0740741f, 0.222222f, 0.111111f},
        {"Tigerman level 0 on Human level 3", tigerBase, humanTop, 0.122222f, 0.0611111f,
         0.0407407f, 0.0203704f, 0.0611111f, 0.0305556f},
        {"power 20 on defense 10", {20, 0}, {0, 10}, 0.4f, 0.2f, 0.133333f, 0.0666667f, 0.2f, 0.1f},
    };
    for (const Case& c : cases) {
        float power = c.attacker.power;
        float defense = c.defender.defense;
        auto technique = [&](TechniqueDamageType type, Guard guard) {
            return EasyDamageCalculator::CalculeTechniqueDamage(type, power, defense, guard);
        };
        EXPECT_NEAR(technique(TechniqueDamageType::EnergyBall, Guard::Open), c.ball, 1e-5)
            << c.name;
        EXPECT_NEAR(technique(TechniqueDamageType::Blast, Guard::Open), c.ball, 1e-5) << c.name;
        EXPECT_NEAR(technique(TechniqueDamageType::EnergyBall, Guard::Blocking), c.ballBlocked,
                    1e-5)
            << c.name;
        EXPECT_NEAR(technique(TechniqueDamageType::Blast, Guard::Blocking), c.ballBlocked, 1e-5)
            << c.name;
        EXPECT_NEAR(technique(TechniqueDamageType::SmallBall, Guard::Open), c.small, 1e-5)
            << c.name;
        EXPECT_NEAR(technique(TechniqueDamageType::SmallBall, Guard::Blocking), c.smallBlocked,
                    1e-5)
            << c.name;
        EXPECT_NEAR(EasyDamageCalculator::CalculeMeleeDamage(power, defense, Guard::Open), c.melee,
                    1e-5)
            << c.name;
        EXPECT_NEAR(EasyDamageCalculator::CalculeMeleeDamage(power, defense, Guard::Blocking),
                    c.meleeBlocked, 1e-5)
            << c.name;
        // The ratio is shared by the whole class, so it is read here, after the calls for this
        // pair and before the next pair replaces it.
        EXPECT_FLOAT_EQ(EasyDamageCalculator::damageReference, power / defense) << c.name;
    }
}

}  // namespace
