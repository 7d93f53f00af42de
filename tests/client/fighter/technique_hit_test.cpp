/*
 * Fires authored techniques at the local fighter and compares the life lost with what the damage
 * calculator gives for the same power, defense and guard. Pools adds the effect and technique
 * pools to the fixture's world, and its Fire method places a request beside the fighter. Simulated
 * seconds then let the technique travel and strike before life, death and live counts are read.
 * The last test covers the fighter's own melee step, which draws on the effect pool instead.
 */
#include <gtest/gtest.h>

#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_combat.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/easy_damage_calculator.h"
#include "client/fighter/player_command.h"
#include "client/records/customization_database.h"
#include "client/techniques/effect_pooling.h"
#include "client/techniques/technique_pooling.h"
#include "fighter_fixture.h"
#include "support/test_data_dir.h"

namespace {

using fighter_test::FighterFixture;

// The arena's pools, and a technique of the authored catalogue fired by another player from
// two units left of the local fighter, towards it.
struct Pools {
    // Both components belong to an object in t.world, so the pointers kept here are usable only as
    // long as the fixture is.
    explicit Pools(FighterFixture& t) : t(t) {
        engine::GameObject& host = t.world.CreateObject("pools");
        effects = &host.AddComponent<EffectPooling>();
        effects->effectDatabase = testsupport::AuthoredContent().effectDatabase;
        techniques = &host.AddComponent<TechniquePooling>();
    }

    // Takes the first catalogue entry of the wanted damage type, skipping entries without a
    // property, so the tests depend on the type and not on a particular technique. It returns void
    // because the ASSERT macros need that; a failed one leaves only this method, and the calling
    // test carries on.
    void Fire(TechniqueDamageType type, float power) {
        const TechniqueProperty* asset = nullptr;
        for (const TechniqueCustomProperty& entry :
             testsupport::AuthoredContent().customDatabase.TechniqueDatabase) {
            if (entry.techniqueProperty && entry.techniqueProperty->damageType == type) {
                asset = entry.techniqueProperty;
                break;
            }
        }
        ASSERT_NE(asset, nullptr);
        TechniqueRequest request;
        request.property = asset;
        request.position = t.fighter->GetTransform().Position().XY() + engine::Vec2{-2, 0};
        request.facing = 1;
        request.owner = TechniqueOwner::OtherPlayer;
        request.power = power;
        // This number identifies the technique's owner and comes back in the defeat call as "Death
        // 66".
        request.networkId = 66;
        ASSERT_NE(techniques->RequestTechnique(request), nullptr);
    }

    FighterFixture& t;
    EffectPooling* effects = nullptr;
    TechniquePooling* techniques = nullptr;
};

TEST(TechniqueHits, AnotherPlayersTechniqueTakesLifeByItsRuleOnce) {
    struct Case {
        TechniqueDamageType type;
        bool blocking;
    };
    for (Case c :
         {Case{TechniqueDamageType::EnergyBall, false}, Case{TechniqueDamageType::EnergyBall, true},
          Case{TechniqueDamageType::SmallBall, false}, Case{TechniqueDamageType::Blast, true}}) {
        // A new fixture for each case starts the fighter at full life, so 1 minus life is the
        // damage of this one hit.
        FighterFixture t;
        Pools pools(t);
        float defense = t.fighter->Attributes()->AttributeDefense();
        if (c.blocking) t.fighter->Controller()->OnBlock();
        // Power is set relative to the fighter's own defense, so the case holds whatever the
        // authored defense is; the calculator below must be given the same 2 * defense.
        pools.Fire(c.type, 2 * defense);
        t.Seconds(3);
        float expected = EasyTool::EasyDamageCalculator::CalculeTechniqueDamage(
            c.type, 2 * defense, defense, c.blocking ? Guard::Blocking : Guard::Open);
        EXPECT_NEAR(1 - t.fighter->Health()->Life(), expected, 1e-5)
            << static_cast<int>(c.type) << " " << c.blocking;
        EXPECT_EQ(pools.techniques->LiveCount(), 0u) << "the object ended on the fighter";
    }
}

// Each pass sets just one of the two flags, and either alone must keep life at 1 after a technique
// of power 50 has had three seconds to arrive.
TEST(TechniqueHits, ATechniqueIsIgnoredWhileTheFighterPerformsItsOwnOrIsDead) {
    for (bool dead : {false, true}) {
        FighterFixture t;
        Pools pools(t);
        if (dead) {
            t.fighter->Dead = true;
        } else {
            t.fighter->OnTechnique = true;
        }
        pools.Fire(TechniqueDamageType::EnergyBall, 50);
        t.Seconds(3);
        EXPECT_FLOAT_EQ(t.fighter->Health()->Life(), 1) << dead;
    }
}

TEST(TechniqueHits, ATechniqueDefeatNamesItsOwner) {
    FighterFixture t;
    Pools pools(t);
    // The power is far above what full life withstands, so a single hit defeats the fighter and
    // the death is the last call the arena records.
    pools.Fire(TechniqueDamageType::EnergyBall, 1000);
    t.Seconds(3);
    EXPECT_TRUE(t.fighter->Dead);
    EXPECT_EQ(t.arena.calls.back(), "Death 66");
}

TEST(TechniqueHits, AMeleeStepThatHitsShowsACombatEffect) {
    FighterFixture t;
    Pools pools(t);
    // The target has to be in place before OnCombat, because the effect is counted straight after
    // the call with no frame in between.
    t.PlaceTarget(0.2f);
    t.fighter->Controller()->OnCombat();
    EXPECT_EQ(pools.effects->LiveCount(), 1u);
}

}  // namespace
