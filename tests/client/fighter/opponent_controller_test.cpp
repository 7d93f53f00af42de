/*
 * Feeds animation triggers to the driver of a remote fighter and checks the state derived from
 * them. The trigger names alone switch the damage collider, the charging aura and the defeated
 * layer, and each one is also passed on to the animation. The driver keeps state between triggers,
 * so the order in which they arrive matters.
 */
#include <gtest/gtest.h>

#include "client/appearance/character_animator_param.h"
#include "client/fighter/controller_death.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_configuration.h"
#include "engine/box_collider.h"
#include "fighter_fixture.h"

namespace {

using fighter_test::Announcement;
using fighter_test::AuraShown;
using fighter_test::FighterFixture;

TEST(OpponentTriggers, StreamedTriggersDriveTheHitBoxTheAuraAndTheDefeat) {
    FighterFixture t;
    BasePlayerInstance& remote = t.RemoteFighter();
    remote.Configuration()->Configure("Grawl", "NT", Announcement("11", 0, {0}), "[]", 9, 0);
    OpponentController& driver = *remote.Configuration()->OpponentController;
    // The collider is held by reference, so each check sees the state the driver left after the
    // latest trigger.
    engine::BoxCollider2D& hitBox = *driver.damageCollider;

    struct Step {
        const char* trigger;
        bool hitBox;
        bool aura;
    };
    // Only exactly "E" starts the aura, and only a trigger without an E ends it ("RE" is no
    // authored trigger, which keep the letter for charging).
    const Step steps[] = {{"E", false, true},   {"RE", false, true},  {"I", false, false},
                          {"CO1", true, false}, {"CO2", true, false}, {"R", false, false},
                          {"E", false, true},   {"CO3", true, false}};
    // One fighter goes through all the steps. The last one shows a combo hit taking over straight
    // from charging: the hit box goes on and the aura off in a single trigger.
    for (const Step& step : steps) {
        driver.OnChange(step.trigger);
        EXPECT_EQ(hitBox.Enabled(), step.hitBox) << step.trigger;
        EXPECT_EQ(AuraShown(remote), step.aura) << step.trigger;
        EXPECT_EQ(remote.Animation()->LastAnimation(), step.trigger);
    }
    // Charging again first makes sure the aura is on, so that the defeat trigger has something to
    // end.
    driver.OnChange("E");
    driver.OnChange("D");
    EXPECT_FALSE(AuraShown(remote));
    EXPECT_EQ(remote.GetGameObject().Layer(), ControllerDeath::kDefeatedLayer);
    EXPECT_EQ(remote.Animation()->LastAnimation(), "D");
}

}  // namespace
