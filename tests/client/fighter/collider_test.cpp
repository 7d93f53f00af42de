/*
 * Checks what contact does to the local fighter: an opponent's melee box drains life, a lethal
 * zone kills, and a pick-up grants itself. Each scene is built by hand from world objects, and
 * frames have to run before the physics reports a touch. The opponent's animation changes switch
 * its hit box on and off, which starts and ends the damage. Who caused a defeat is read from the
 * last call the arena recorded, which carries that fighter's network id.
 */
#include <gtest/gtest.h>

#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_collider.h"
#include "client/fighter/controller_death.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_command.h"
#include "engine/box_collider.h"
#include "engine/rigidbody.h"
#include "fighter_fixture.h"

namespace {

using fighter_test::FighterFixture;

// Another player's fighter with a melee hit box on the local fighter, switched off until
// its attack starts.
struct Attacker {
    // Adds its objects to the fixture's world, which owns them. The pointers kept here are valid
    // only as long as that fixture, so it has to be created first and outlive the attacker.
    Attacker(FighterFixture& t, float power) {
        engine::GameObject& body = t.world.CreateObject("attacker");
        // The body stands apart at x = 3. Only the separate hit box is placed on the fighter.
        body.GetTransform().SetPosition({3, 0.5f, 0});
        instance = &body.AddComponent<BasePlayerInstance>();
        instance->NetworkID(77);
        instance->_animation = &body.AddComponent<ControllerAnimation>();
        attributes = &body.AddComponent<ControllerAttributes>();
        attributes->attributeData[0].value = power;
        auto& opponentAttributes = body.AddComponent<OpponentAttributes>();
        opponentAttributes._attributes = attributes;
        controller = &body.AddComponent<OpponentController>();
        controller->_instance = instance;
        controller->_attributes = &opponentAttributes;

        engine::GameObject& box = t.world.CreateObject("hit box");
        box.Tags().Add("OpponentCollider");
        box.GetTransform().SetPosition(t.fighter->GetTransform().Position());
        box.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::BodyType::Kinematic);
        hitBox = &box.AddComponent<engine::BoxCollider2D>();
        hitBox->SetMode(engine::ColliderMode::Trigger);
        hitBox->SetSize({0.6f, 0.6f});
        // The box already overlaps the fighter, so it starts switched off; otherwise contact would
        // begin before the attack does.
        hitBox->SetEnabled(false);
        box.AddComponent<OpponentCollider>()._controller = controller;
        // The collider that the controller switches when the animation changes.
        controller->damageCollider = hitBox;
    }

    BasePlayerInstance* instance = nullptr;
    ControllerAttributes* attributes = nullptr;
    OpponentController* controller = nullptr;
    engine::BoxCollider2D* hitBox = nullptr;
};

TEST(Contacts, AMeleeHitBoxTakesLifePerSecondOfContactWithTheGuardOfItsTouch) {
    struct Case {
        bool blocking;
        float perSecond;  // equal power and defense: 1/10, blocking 1/20
    };
    for (Case c : {Case{false, 0.1f}, Case{true, 0.05f}}) {
        FighterFixture t;
        float defense = t.fighter->Attributes()->AttributeDefense();
        // Power equal to the fighter's defense leaves the plain rates of 0.1 and 0.05 life per
        // second, whatever the authored defense is.
        Attacker attacker(t, defense);
        // The guard has to be up before the attack starts, because the rate is fixed at the moment
        // of touch.
        if (c.blocking) t.fighter->Controller()->OnBlock();
        attacker.controller->OnChange("CO1");
        // One frame lets the touch register while the guard is still as the case wants it.
        t.Frames(1);
        // The guard changes after the touch: the rate stays that of the touch.
        t.fighter->Controller()->OnStopBlock();
        // Read after the frame of the touch, so that exactly the following second is measured.
        float before = t.fighter->Health()->Life();
        t.Seconds(1);
        EXPECT_NEAR(before - t.fighter->Health()->Life(), c.perSecond, 0.005f) << c.blocking;

        attacker.controller->OnChange("I");
        // Gives the contact a frame to end before the life is read for comparison.
        t.Frames(1);
        float after = t.fighter->Health()->Life();
        t.Seconds(0.5f);
        EXPECT_FLOAT_EQ(t.fighter->Health()->Life(), after) << "no damage once the attack ends";
    }
}

TEST(Contacts, AMeleeDefeatNamesTheAttacker) {
    FighterFixture t;
    // Power of 1000 makes the drain large enough to defeat the fighter within the 1.5 s.
    Attacker attacker(t, 1000);
    attacker.controller->OnChange("CO2");
    t.Seconds(1.5f);
    EXPECT_TRUE(t.fighter->Dead);
    // 77 is the network id given to the attacker, so the id has to travel from the contact to the
    // report of the death.
    EXPECT_EQ(t.arena.calls.back(), "Death 77");
}

TEST(Contacts, ALethalZoneDefeatsTheFighterWithItsOwnId) {
    FighterFixture t;
    // There is no attacker here, so the death is reported under the fighter's own id. Setting it
    // to 5 makes it recognisable.
    t.fighter->NetworkID(5);
    engine::GameObject& zone = t.world.CreateObject("lethal zone");
    // The zone is marked by its layer, while the hit box and the gadget carry tags.
    zone.SetLayer(ControllerCollider::kLethalZoneLayer);
    zone.GetTransform().SetPosition({1.5f, 0.5f, 0});
    // One unit wide around x = 1.5, so its near edge is at x = 1 and the fighter has to walk into
    // it.
    zone.AddComponent<engine::BoxCollider2D>().SetSize({1, 3});
    t.fighter->Controller()->OnMovement(1);
    t.Seconds(1.5f);
    EXPECT_TRUE(t.fighter->Dead);
    EXPECT_EQ(t.arena.calls.back(), "Death 5");
}

// Counts the grants instead of noting that one happened, so a pick-up granted twice would show.
class Pickup : public engine::Component, public IGadgetPickup {
public:
    void GetGadget(PlayerInstance&) override { ++taken; }
    int taken = 0;
};

TEST(Contacts, APickUpGrantsItselfButNotToADeadFighter) {
    for (bool dead : {false, true}) {
        FighterFixture t;
        t.fighter->Dead = dead;
        engine::GameObject& gadget = t.world.CreateObject("gadget");
        gadget.Tags().Add("Gadget");
        gadget.GetTransform().SetPosition(t.fighter->GetTransform().Position());
        auto& trigger = gadget.AddComponent<engine::BoxCollider2D>();
        trigger.SetMode(engine::ColliderMode::Trigger);
        auto& pickup = gadget.AddComponent<Pickup>();
        // The overlap lasts for several frames, but a living fighter gets the gadget once and not
        // once per frame.
        t.Frames(3);
        EXPECT_EQ(pickup.taken, dead ? 0 : 1);
    }
}

}  // namespace
