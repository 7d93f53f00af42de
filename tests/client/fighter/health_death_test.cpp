/*
 * Drives a fighter from full life to defeat and checks what the rest of the game sees on the way.
 * Damage and healing go through the health controller, which keeps the exact life apart from the
 * rounded value shown on the HUD. When life reaches zero the fighter is marked dead and a timed
 * sequence runs, recorded as named calls in the fixture's arena. Simulated time has to be advanced
 * for the later steps to happen, so the tests check both before and after a step is due.
 */
#include <gtest/gtest.h>

#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_death.h"
#include "client/fighter/controller_fly.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_jump.h"
#include "client/fighter/easy_damage_calculator.h"
#include "client/fighter/player_command.h"
#include "client/frame/controller_update.h"
#include "engine/rigidbody.h"
#include "fighter_fixture.h"

namespace {

using EasyTool::EasyDamageCalculator;
using fighter_test::FighterFixture;

size_t Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

TEST(Health, LifeChangesAreClampedAndShownRoundedToHundredths) {
    struct Case {
        float start;
        float change;
        float life;
        float shown;
    };
    // 0.125 is a midpoint: it goes to the even neighbour.
    for (Case c : {Case{0.8f, 0.5f, 1, 1}, Case{0.625f, -0.5f, 0.125f, 0.12f},
                   Case{0.3f, -0.285f, 0.015f, 0.02f}, Case{0.2f, -0.7f, 0, 0}}) {
        // A new fixture per case keeps a defeat or a HUD value from leaking into the next one.
        FighterFixture t;
        ControllerHealth& health = *t.fighter->Health();
        health.life = c.start;
        // The sign of the change picks the path: gains go to ExternalIncrease, losses to OnDamage,
        // which takes a positive amount, so -0.5 is passed as 0.5.
        if (c.change > 0) {
            health.ExternalIncrease(c.change);
        } else {
            health.OnDamage(-c.change, 7);
        }
        EXPECT_NEAR(health.Life(), c.life, 1e-6) << c.start << " " << c.change;
        // Life keeps its full precision while the reference is rounded: 0.3 less 0.285 leaves a
        // life of 0.015, shown as 0.02.
        EXPECT_FLOAT_EQ(health.HealthReference(), c.shown) << c.start << " " << c.change;
        EXPECT_FLOAT_EQ(t.hud.health, c.shown);
        // Only the last case is a defeat: 0.2 less 0.7 is clamped to exactly 0. A life of 0.015 is
        // still alive.
        EXPECT_EQ(t.fighter->Dead, c.life == 0);
    }
}

TEST(Health, TheDefeatFollowsLifeNotTheShownValue) {
    FighterFixture t;
    ControllerHealth& health = *t.fighter->Health();
    health.OnDamage(0.995f, 7);
    EXPECT_NEAR(health.Life(), 0.005f, 1e-6);
    // 0.005 is the midpoint between two hundredths and the float result may fall on either side of
    // it, so both neighbours are accepted. Even when 0 is shown the fighter must live.
    EXPECT_TRUE(health.HealthReference() == 0 || health.HealthReference() == 0.01f);
    EXPECT_FALSE(t.fighter->Dead);
}

TEST(Health, EqualPowerAndDefenseTakeAFifthPerBallSoFiveHitsDefeat) {
    FighterFixture t;
    float defense = t.fighter->Attributes()->AttributeDefense();
    float hit = EasyDamageCalculator::CalculeTechniqueDamage(TechniqueDamageType::EnergyBall,
                                                             defense, defense, Guard::Open);
    EXPECT_FLOAT_EQ(hit, 0.2f);
    // Four hits of 0.2 take 0.8 of the full life of 1, so the fighter stands with about 0.2 left
    // and the fifth hit must finish it.
    for (int i = 0; i < 4; ++i) {
        t.fighter->Health()->OnDamage(hit, 3);
    }
    EXPECT_FALSE(t.fighter->Dead);
    t.fighter->Health()->OnDamage(hit, 3);
    EXPECT_TRUE(t.fighter->Dead);
}

TEST(Defeat, DamagePastTheLifeLeftDefeatsOnceAndTheSequenceReportsTheDefeater) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    // The damage is three times the full life, so it also covers the clamp at zero. The second
    // argument comes back later as the number in "Death 42".
    f.Health()->OnDamage(3, 42);
    EXPECT_FLOAT_EQ(f.Health()->Life(), 0);
    EXPECT_TRUE(f.Dead);
    EXPECT_EQ(t.Animation(), "D");
    EXPECT_EQ(f.GetGameObject().Layer(), ControllerDeath::kDefeatedLayer);
    EXPECT_EQ(Count(t.arena.calls, "HideGameHud"), 1u);
    EXPECT_EQ(Count(t.arena.calls, "OnDeathEffect"), 1u) << "the zoom starts at once";
    // Both late attempts name 9, so a defeat that started over or changed its defeater would show
    // up as "Death 9".
    f.Health()->OnDamage(0.5f, 9);
    f.ControllerDeath()->ExternalDeath(9);
    // The two waits bracket the report: it is absent at 0.9 seconds and must be there by 1.1.
    t.Seconds(0.9f);
    EXPECT_EQ(Count(t.arena.calls, "Death 42"), 0u);
    t.Seconds(0.2f);
    EXPECT_EQ(t.arena.calls.back(), "Death 42");
    EXPECT_EQ(Count(t.arena.calls, "GoodByeCamera"), 1u);
    // Two more seconds give a wrongly started second sequence the time to report.
    t.Seconds(2);
    EXPECT_EQ(Count(t.arena.calls, "Death 42") + Count(t.arena.calls, "Death 9"), 1u)
        << "a dead fighter is defeated once";
}

TEST(Defeat, TheStateStreamStopsBeforeTheReport) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    auto& stream = f.GetGameObject().AddComponent<engine::Rigidbody2D>();
    // The field holds a handle to a plain Component, so a rigid body can take the place of the
    // stream here.
    f._networkSync = engine::Handle<engine::Component>(stream.GetHandle());
    f.ControllerDeath()->ExternalDeath(1);
    // The stream is still there at 0.3 seconds and gone by 0.5, well ahead of the report, which
    // comes about one second in.
    t.Seconds(0.3f);
    EXPECT_NE(f.NetworkSync(), nullptr);
    t.Seconds(0.2f);
    EXPECT_EQ(f.NetworkSync(), nullptr);
}

TEST(Defeat, ADefeatInFlightEndsTheFlightWithoutItsAnimation) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    f.Controller()->OnJump();
    t.Frames(3);
    // A counter past the available jumps makes the next press fly instead of jump, provided there
    // is energy to spend.
    f.ControllerJump()->currentJump = 9;
    f.ChargeEnergy = 5;
    f.Controller()->OnJump();
    ASSERT_TRUE(f.Fly);
    f.Health()->OnDamage(1, 2);
    EXPECT_FALSE(f.Fly);
    EXPECT_EQ(t.Animation(), "D");
    EXPECT_TRUE(f.GetGameObject().GetComponent<engine::Rigidbody2D>()->IsKinematic());
    // Waiting a second shows that nothing left over from the flight replaces the defeat animation.
    t.Seconds(1);
    EXPECT_EQ(t.Animation(), "D");
}

TEST(Defeat, TheDefeatKeyDefeatsTheLivingFighterWithNoDefeater) {
    FighterFixture t;
    t.world.GetInput().SetKey(engine::Key::M, true);
    t.Frames(1);
    EXPECT_TRUE(t.fighter->Dead);
    t.Seconds(1.1f);
    EXPECT_EQ(Count(t.arena.calls, "Death 0"), 1u);
    // The key has to go up for a frame first, as only a new press can count as a second command.
    t.world.GetInput().SetKey(engine::Key::M, false);
    t.Frames(1);
    t.world.GetInput().SetKey(engine::Key::M, true);
    t.Seconds(1.2f);
    EXPECT_EQ(Count(t.arena.calls, "Death 0"), 1u) << "a dead fighter ignores the key";
}

TEST(Defeat, ADeadFightersCommandsAndComboStayStill) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    f.Controller()->OnCharge();
    f.Health()->OnDamage(1, 2);
    EXPECT_EQ(t.Animation(), "D");
    // The energy is read after the defeat, so any gain in the next five frames could only come
    // from charging that went on.
    float energy = f.ChargeEnergy;
    t.Frames(5);
    EXPECT_FLOAT_EQ(f.ChargeEnergy, energy) << "a defeat ends the charging";
}

}  // namespace
