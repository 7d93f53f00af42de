/*
 * Drives a local fighter through its controller commands and checks charging and the melee combo.
 * A test gives a command, lets frames or seconds pass, and reads the result from the fighter's
 * fields, its current animation, and the HUD and network view that the fixture records. Each test
 * builds its own fixture, so no charge, queued press or recorded message carries over. Most combo
 * tests first replace the melee steps with three of half a second, so that the moments of their
 * presses can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_combat.h"
#include "client/fighter/controller_fly.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/player_command.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/rpcs.h"
#include "client/frame/controller_update.h"
#include "fighter_fixture.h"

namespace {

using fighter_test::FighterFixture;
using fighter_test::kStep;

TEST(Charging, EnergyIsTestedBeforeItIsAddedSoItMayEndAboveFull) {
    struct Case {
        float start;
        bool adds;
    };
    // Exactly 10 still adds and 10.01 does not, so the limit itself counts as not yet full. The
    // sum is not cut back: 10 plus one frame's share stays above 10.
    for (Case c : {Case{9.99f, true}, Case{10.0f, true}, Case{10.01f, false}}) {
        FighterFixture t;
        PlayerInstance& f = *t.fighter;
        f.ChargeEnergy = c.start;
        f.Controller()->OnCharge();
        t.Frames(1);
        float added = f.Attributes()->AttributeEnergy() * kStep;
        EXPECT_NEAR(f.ChargeEnergy, c.adds ? c.start + added : c.start, 1e-5) << c.start;
        // The charging animation plays even when no energy is added.
        EXPECT_EQ(t.Animation(), "E");
    }
}

TEST(Charging, SoulPointsStopAtFullAndOfferTheTransformationOncePerCrossing) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    f.TransformationController()->Configure({0, 1, 2}, 0);
    f.ChargeSP = 9.99f;
    f.Controller()->OnCharge();
    // Charging goes on for all five frames, but the offer may be recorded only once. Unlike
    // energy, soul points are held at exactly 10.
    t.Frames(5);
    EXPECT_FLOAT_EQ(f.ChargeSP, 10);
    EXPECT_FLOAT_EQ(t.hud.soulPoints, 10);
    EXPECT_EQ(t.hud.offers, std::vector<Alternative>{Alternative::Alternative1});
    EXPECT_EQ(f.TransformationController()->NextTransformation(), Alternative::Alternative1);
}

TEST(Charging, StoppingWalksOffInTheHeldDirectionOrStandsIdle) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    f.Controller()->OnCharge();
    t.Frames(3);
    // Counted while charging, so that stopping can be seen to take away exactly one registered
    // update. One left behind would go on adding energy.
    size_t registered = f.ControllerUpdate()->Count();
    f.Controller()->OnStopCharge();
    EXPECT_FALSE(f.Charging);
    EXPECT_EQ(f.ControllerUpdate()->Count(), registered - 1);
    // No direction is held in this test, so the fighter stands idle.
    EXPECT_EQ(t.Animation(), "I");
    float energy = f.ChargeEnergy;
    t.Frames(3);
    EXPECT_FLOAT_EQ(f.ChargeEnergy, energy) << "no more charging once stopped";
}

TEST(Charging, TheRigsAuraShowsWhileCharging) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    f.Configuration()->Configure("Kaio", "NT", fighter_test::Announcement("00", 0, {0, 1}), "[]", 1,
                                 0);
    ASSERT_FALSE(fighter_test::AuraShown(f));
    f.Controller()->OnCharge();
    EXPECT_TRUE(fighter_test::AuraShown(f));
    f.Controller()->OnStopCharge();
    EXPECT_FALSE(fighter_test::AuraShown(f));
    f.Controller()->OnCharge();
    // Changes the look in the middle of a charge: the aura has to be shown again for the new look,
    // without another OnCharge.
    f.NetworkPlayer()->OnRequestTransformation(true);
    EXPECT_TRUE(fighter_test::AuraShown(f)) << "a new look keeps the aura of the charge";
    // Damage hides the aura by itself; no OnStopCharge is called here.
    f.Health()->OnDamage(1, 3);
    EXPECT_FALSE(fighter_test::AuraShown(f));
}

TEST(Charging, EnergyFromOutsideIsAnnouncedAndSoulPointsFromItemsAreNotClamped) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    f.TransformationController()->Configure({0, 1}, 0);
    // Energy from outside is added, sent to the others and shown on the HUD in one call.
    f.ControllerCharging()->ExternalEnergy(0.5f);
    EXPECT_FLOAT_EQ(f.ChargeEnergy, 0.5f);
    ASSERT_EQ(t.view.Count("ExternalEnergy"), 1u);
    EXPECT_FLOAT_EQ(t.view.sent.back().value, 0.5f);
    EXPECT_FLOAT_EQ(t.hud.energy, 0.5f);
    // Replaces the figure and does not add to it: 0.5 becomes 3, not 3.5. Nothing may be sent, so
    // the message count stays at one.
    f.ControllerCharging()->OverrideEnergy(3);
    EXPECT_FLOAT_EQ(f.ChargeEnergy, 3);
    EXPECT_EQ(t.view.Count("ExternalEnergy"), 1u) << "the server's figure is not sent back";
    // The 12 stays above the full mark of 10, and passing that mark this way offers no
    // transformation.
    f.ControllerCharging()->ExternalSoulPoint(12);
    EXPECT_FLOAT_EQ(f.ChargeSP, 12);
    EXPECT_TRUE(t.hud.offers.empty());
}

// Three steps of 0.5 s each, as the combo edge cases put them.
void HalfSecondSteps(FighterFixture& t) {
    t.fighter->ControllerCombat()->meleeData = {{"CO1", 0.5f}, {"CO2", 0.5f}, {"CO3", 0.5f}};
}

TEST(Combo, OnePressIsOneStepOfItsTime) {
    FighterFixture t;
    HalfSecondSteps(t);
    PlayerInstance& f = *t.fighter;
    // Kept from before the attack, because the combo swaps in its own speed and has to put this
    // one back when it ends.
    float walkSpeed = f.Attributes()->MovementSpeed();
    f.Controller()->OnCombat();
    EXPECT_TRUE(f.OnCombat);
    EXPECT_EQ(t.Animation(), "CO1");
    EXPECT_FLOAT_EQ(f.Attributes()->MovementSpeed(), f.Attributes()->AttributeCombatSpeed());
    // 0.48 s is just short of the step's 0.5 s; the next 0.05 s goes past its end.
    t.Seconds(0.48f);
    EXPECT_TRUE(f.OnCombat);
    t.Seconds(0.05f);
    EXPECT_FALSE(f.OnCombat);
    EXPECT_EQ(t.Animation(), "I");
    EXPECT_FLOAT_EQ(f.Attributes()->MovementSpeed(), walkSpeed);
}

TEST(Combo, APressQueuesTheNextStepOnlyInTheLaterPartOfAStep) {
    FighterFixture t;
    HalfSecondSteps(t);
    PlayerInstance& f = *t.fighter;
    f.Controller()->OnCombat();
    // A press counts once at most 0.5 / 1.4, about 0.36 s, of the step is left. After 0.1 s there
    // is 0.4 s left and the press is dropped; after 0.2 s there is 0.3 s left and it is queued.
    t.Seconds(0.1f);
    f.Controller()->OnCombat();
    EXPECT_FALSE(f.ControllerCombat()->sequence) << "0.4 s left is more than 0.5 / 1.4";
    t.Seconds(0.1f);
    f.Controller()->OnCombat();
    EXPECT_TRUE(f.ControllerCombat()->sequence);
    // Brings the time to 0.52 s, just past the first step, where the queued press starts the
    // second. The index counts from 0.
    t.Seconds(0.32f);
    EXPECT_EQ(t.Animation(), "CO2");
    EXPECT_EQ(f.ControllerCombat()->index, 1u);
}

TEST(Combo, AfterTheLastStepAQueuedPressStartsTheFirstAgain) {
    FighterFixture t;
    HalfSecondSteps(t);
    PlayerInstance& f = *t.fighter;
    f.Controller()->OnCombat();
    std::vector<std::string> steps{t.Animation()};
    // The presses fall at 0.4, 0.92 and 1.44 s, each late in a step. The animation is read at
    // 0.52, 1.04 and 1.56 s, shortly after the steps end near 0.5, 1.0 and 1.5 s.
    for (int press = 0; press < 3; ++press) {
        t.Seconds(0.4f);
        f.Controller()->OnCombat();
        t.Seconds(0.12f);
        steps.push_back(t.Animation());
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"CO1", "CO2", "CO3", "CO1"}));
    EXPECT_TRUE(f.OnCombat);
}

TEST(Combo, AHitOrAMissPlaysItsSoundAndTheComboEndsRunningWithADirectionHeld) {
    FighterFixture t;
    HalfSecondSteps(t);
    t.PlaceTarget(0.2f);
    PlayerInstance& f = *t.fighter;
    f.Controller()->OnCombat();
    // The hit is already known when OnCombat returns, before a frame has run.
    EXPECT_TRUE(f.ControllerCombat()->hitInfo.OnHit());
    EXPECT_GT(f.ControllerCombat()->hitInfo.AtPosition().x, f.GetTransform().Position().x);
    // The direction is stored but does not replace the attack animation. It takes effect when the
    // step is over, so the fighter runs instead of standing idle.
    f.Controller()->OnMovement(1);
    EXPECT_EQ(t.Animation(), "CO1") << "no walking animation during a combo";
    t.Seconds(0.55f);
    EXPECT_EQ(t.Animation(), "R");
}

TEST(Combo, TheHitCheckReachesOnlyItsLengthAhead) {
    FighterFixture t;
    // Three times as far as the target that is hit in the test above.
    t.PlaceTarget(0.6f);
    t.fighter->Controller()->OnCombat();
    EXPECT_FALSE(t.fighter->ControllerCombat()->hitInfo.OnHit());
}

}  // namespace
