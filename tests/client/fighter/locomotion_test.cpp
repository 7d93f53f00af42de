/*
 * Runs the fighter through jumping, flying, landing, blocking and walking in a stepped physics
 * world. Commands enter through the player command object, and the results are read from the rigid
 * body, the state flags and the name of the current animation. Jumps are counted, and once they
 * are used up the same button starts a flight paid for with charge energy. Landing is where these
 * states meet: it resets the counter, ends a flight and chooses the next animation from what is
 * still held.
 */
#include <gtest/gtest.h>

#include "client/fighter/controller_block.h"
#include "client/fighter/controller_fly.h"
#include "client/fighter/controller_jump.h"
#include "client/fighter/controller_movement.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/player_command.h"
#include "engine/rigidbody.h"
#include "fighter_fixture.h"

namespace {

using fighter_test::FighterFixture;

float VerticalSpeed(PlayerInstance& f) {
    return f.GetGameObject().GetComponent<engine::Rigidbody2D>()->Velocity().y;
}

// Frames until the fighter stands on the floor again; false when it never does.
bool Land(FighterFixture& t) {
    // A frame always runs before the check, so a fighter that has only just been given a jump is
    // not mistaken for one that has landed. The bound of 600 frames keeps a fighter that never
    // comes down from hanging the test.
    for (int i = 0; i < 600; ++i) {
        t.Frames(1);
        if (t.fighter->Grounded) return true;
    }
    return false;
}

TEST(Locomotion, EachJumpTakesItsSpeedAndTheOneAfterTheLastFlies) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    const std::vector<float> speeds = f.Attributes()->JumpSpeed;
    ASSERT_GE(speeds.size(), 2u);
    // Energy is given before the jumps so that the press after the last one has something to fly
    // on.
    f.ChargeEnergy = 5;
    for (size_t n = 0; n < speeds.size(); ++n) {
        f.Controller()->OnJump();
        // The speed is read before any frame runs, while gravity has not yet changed it.
        EXPECT_FLOAT_EQ(VerticalSpeed(f), speeds[n]) << "jump " << n + 1;
        EXPECT_EQ(t.Animation(), "Jump" + std::to_string(n + 1));
        EXPECT_TRUE(f.OnJump);
        t.Frames(3);
    }
    EXPECT_FALSE(f.Grounded);
    EXPECT_FALSE(f.Fly);
    f.Controller()->OnJump();
    EXPECT_TRUE(f.Fly) << "the jumps are used up: the next press flies";
    EXPECT_EQ(t.Animation(), "F");
    // Letting go ends the flight, which lets the fighter fall and Land succeed.
    f.Controller()->StopJump();
    ASSERT_TRUE(Land(t));
    EXPECT_EQ(f.ControllerJump()->currentJump, 0) << "landing gives the jumps back";
    EXPECT_EQ(t.Animation(), "I");
}

TEST(Locomotion, WithoutEnergyTheLastJumpDoesNothing) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    // The energy is left as the fixture set it, so using up the jumps leads to a press that can
    // neither jump nor fly.
    for (size_t n = 0; n < f.Attributes()->JumpSpeed.size(); ++n) {
        f.Controller()->OnJump();
        t.Frames(2);
    }
    std::string before = t.Animation();
    f.Controller()->OnJump();
    EXPECT_FALSE(f.Fly);
    EXPECT_EQ(t.Animation(), before);
    f.Controller()->StopJump();
    EXPECT_FALSE(f.Fly) << "letting go of jump while not flying does nothing";
}

TEST(Locomotion, FlightRisesAtFlySpeedAndSpendsEnergyUntilItRunsOut) {
    for (bool rightHeld : {false, true}) {
        FighterFixture t;
        PlayerInstance& f = *t.fighter;
        for (size_t n = 0; n < f.Attributes()->JumpSpeed.size(); ++n) {
            // All jumps are spent without a frame in between, so the fighter cannot land and get
            // them back.
            f.Controller()->OnJump();
        }
        f.ChargeEnergy = 0.5f;
        if (rightHeld) f.Controller()->OnMovement(1);
        f.Controller()->OnJump();
        ASSERT_TRUE(f.Fly);
        t.Frames(3);
        EXPECT_FLOAT_EQ(VerticalSpeed(f), f.Attributes()->FlySpeed);
        EXPECT_FLOAT_EQ(t.hud.energy, f.ChargeEnergy);
        // 0.5 energy at the authored rate of 1 per second lasts half a second.
        t.Seconds(0.6f);
        EXPECT_FALSE(f.Fly) << "flight stops when the energy is spent";
        // The last frame may spend more than what is left, so the energy is not required to stop
        // at exactly zero.
        EXPECT_LE(f.ChargeEnergy, 0);
        EXPECT_EQ(t.Animation(), rightHeld ? "J2" : "I")
            << "the fighter walks on in the held direction or goes idle, and falls";
        EXPECT_EQ(f.ControllerMovement()->Direction(), rightHeld ? 1 : 0);
        EXPECT_TRUE(Land(t));
    }
}

TEST(Locomotion, LandingWhileFlyingEndsTheFlightAndTheGroundPicksTheAnimation) {
    for (bool rightHeld : {false, true}) {
        FighterFixture t;
        PlayerInstance& f = *t.fighter;
        f.Controller()->OnJump();
        t.Frames(5);
        // Setting the counter to the number of jumps marks them all as used, and the next press
        // flies at once.
        f.ControllerJump()->currentJump = static_cast<int>(f.Attributes()->JumpSpeed.size());
        f.ChargeEnergy = 5;
        f.Controller()->OnJump();
        ASSERT_TRUE(f.Fly);
        // Only the held flag is set and no walk is started, so the running animation has to come
        // from the landing itself.
        if (rightHeld) f.RightButtonPressed = true;
        // Pushed down onto the floor while still flying.
        f.GetGameObject().GetComponent<engine::Rigidbody2D>()->SetPosition({0, 0.52f});
        ASSERT_TRUE(Land(t));
        EXPECT_FALSE(f.Fly);
        EXPECT_EQ(t.Animation(), rightHeld ? "R" : "I");
    }
}

TEST(Locomotion, LandingWhileBlockingKeepsTheGuardAndTheBodyMoving) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    f.Controller()->OnJump();
    t.Frames(3);
    // The guard is raised in the air, directly on its controller. Touching the floor must not swap
    // its animation for the idle one or freeze the body.
    f.ControllerBlock()->OnBlock();
    ASSERT_TRUE(Land(t));
    EXPECT_EQ(t.Animation(), "B");
    EXPECT_FALSE(f.GetGameObject().GetComponent<engine::Rigidbody2D>()->IsKinematic());
}

TEST(Locomotion, WalkingSetsTheSpeedAndFacingAndAnnouncesTheFlip) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    f.Controller()->OnMovement(-1);
    t.Frames(5);
    auto* body = f.GetGameObject().GetComponent<engine::Rigidbody2D>();
    // The attribute is a plain speed and the direction supplies the sign, so walking left gives
    // its negative.
    EXPECT_FLOAT_EQ(body->Velocity().x, -f.Attributes()->MovementSpeed());
    EXPECT_EQ(f.ControllerTransform()->Direction(), -1);
    ASSERT_FALSE(t.view.sent.empty());
    EXPECT_EQ(t.view.sent.back().name, "Flip");
    EXPECT_EQ(t.view.sent.back().position, -1);
    // With the view offline the fighter turns right, but the last message must still be the
    // earlier flip to -1.
    t.view.connected = false;
    f.Controller()->OnStopMovement(-1);
    f.Controller()->OnMovement(1);
    EXPECT_EQ(t.view.sent.back().position, -1) << "no flip is sent while not connected";
    f.Controller()->OnStopMovement(1);
    t.Frames(2);
    EXPECT_TRUE(body->IsKinematic()) << "standing on the ground, the fighter cannot be pushed";
    EXPECT_FLOAT_EQ(body->Velocity().x, 0);
}

}  // namespace
