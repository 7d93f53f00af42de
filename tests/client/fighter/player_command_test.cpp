#include <gtest/gtest.h>

#include <functional>

#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_combat.h"
#include "client/fighter/controller_fly.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_jump.h"
#include "client/fighter/controller_movement.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/global_input.h"
#include "client/fighter/player_command.h"
#include "client/frame/controller_update.h"
#include "engine/touch_keyboard.h"
#include "fighter_fixture.h"

namespace {

using fighter_test::FighterFixture;

// Each state has its own bit, so a set of refusing states fits in one integer. The ground state is
// stored inverted, so that no bit set means the plain standing fighter.
enum Flag {
    NotGrounded = 1 << 0,
    OnCombat = 1 << 1,
    OnTechnique = 1 << 2,
    Charging = 1 << 3,
    OnBlock = 1 << 4,
    Dead = 1 << 5,
    Fly = 1 << 6,
};
// The gate test loops over this list, so a new flag must be added here as well as to the two
// switches below, or it is never tried.
constexpr Flag kFlags[] = {NotGrounded, OnCombat, OnTechnique, Charging, OnBlock, Dead, Fly};

const char* FlagName(Flag flag) {
    switch (flag) {
        case NotGrounded:
            return "not Grounded";
        case OnCombat:
            return "OnCombat";
        case OnTechnique:
            return "OnTechnique";
        case Charging:
            return "Charging";
        case OnBlock:
            return "OnBlock";
        case Dead:
            return "Dead";
        case Fly:
            return "Fly";
    }
    // Reached only by a value outside the enumerators, such as two flags combined.
    return "?";
}

void SetFlag(PlayerInstance& f, Flag flag) {
    switch (flag) {
        case NotGrounded:
            // The flag is the negation of the field: setting it lifts the fighter off the ground.
            f.Grounded = false;
            break;
        case OnCombat:
            f.OnCombat = true;
            break;
        case OnTechnique:
            f.OnTechnique = true;
            break;
        case Charging:
            f.Charging = true;
            break;
        case OnBlock:
            f.OnBlock = true;
            break;
        case Dead:
            f.Dead = true;
            break;
        case Fly:
            f.Fly = true;
            break;
    }
}

// One command of the gate: what must hold before it, how it is given, and how to see that it
// reached its controller.
struct Gate {
    const char* command;
    // A plain int, because several flags joined with | are no longer one enumerator: OnCombat |
    // Charging is 2 | 8 = 10.
    int refusedWhen;
    // May be null when the command needs nothing beforehand. It runs before the flag under test is
    // set.
    std::function<void(FighterFixture&)> prepare;
    std::function<void(PlayerCommand&)> give;
    // Asked right after the command with no frame in between, so it must test something that
    // changes at once and that the preparation has not already produced.
    std::function<bool(FighterFixture&)> reached;
};

bool Called(FighterFixture& t, const std::string& call) {
    // The empty check has to come first, as back() on an empty vector is undefined.
    return !t.techniques.calls.empty() && t.techniques.calls.back() == call;
}

// Dead and OnTechnique refuse every command in the table, while being off the ground refuses only
// OnCharge. The stop commands for block and charge leave out their own flag, because that is the
// very state they end. Jumping and walking stay allowed during combat and flight.
const Gate kGates[] = {
    {"OnBlock", OnCombat | Charging | OnTechnique | Dead | Fly, nullptr,
     [](PlayerCommand& c) { c.OnBlock(); }, [](FighterFixture& t) { return t.Animation() == "B"; }},
    {"OnStopBlock", OnCombat | OnTechnique | Charging | Dead | Fly,
     [](FighterFixture& t) { t.fighter->OnBlock = true; },
     [](PlayerCommand& c) { c.OnStopBlock(); },
     [](FighterFixture& t) { return !t.fighter->OnBlock; }},
    {"OnCharge", NotGrounded | OnCombat | OnTechnique | Dead | OnBlock | Charging | Fly, nullptr,
     [](PlayerCommand& c) { c.OnCharge(); },
     [](FighterFixture& t) { return t.Animation() == "E"; }},
    {"OnStopCharge", OnCombat | OnTechnique | Dead | OnBlock | Fly,
     [](FighterFixture& t) { t.fighter->Charging = true; },
     [](PlayerCommand& c) { c.OnStopCharge(); },
     [](FighterFixture& t) { return !t.fighter->Charging; }},
    {"OnTechnique", OnCombat | OnTechnique | Charging | OnBlock | Dead | Fly, nullptr,
     [](PlayerCommand& c) { c.OnTechnique(); },
     [](FighterFixture& t) { return Called(t, "RequestTechnique"); }},
    {"OnTechnique 2", OnCombat | OnTechnique | Charging | OnBlock | Dead | Fly, nullptr,
     [](PlayerCommand& c) { c.OnTechnique(2); },
     [](FighterFixture& t) { return Called(t, "RequestTechnique 2"); }},
    {"RequestSmallBlast", OnCombat | OnTechnique | Charging | OnBlock | Dead | Fly, nullptr,
     [](PlayerCommand& c) { c.RequestSmallBlast(); },
     [](FighterFixture& t) { return Called(t, "RequestSmallBlast"); }},
    {"OnCombat", OnTechnique | Charging | OnBlock | Fly | Dead, nullptr,
     [](PlayerCommand& c) { c.OnCombat(); },
     // A press during a running combo queues the next step.
     [](FighterFixture& t) {
         return t.Animation() == "CO1" || t.fighter->ControllerCombat()->sequence;
     }},
    {"OnTransformation", OnCombat | OnTechnique | Dead | OnBlock | Charging,
     [](FighterFixture& t) {
         // This preparation must not send an UpdateTransformation itself: the row expects exactly
         // one, and an extra one would make a refused command look accepted.
         t.fighter->TransformationController()->Configure({0, 2}, 1);
         t.fighter->TransformationController()->OnTransformationComplete();
     },
     [](PlayerCommand& c) { c.OnTransformation(); },
     [](FighterFixture& t) { return t.view.Count("UpdateTransformation") == 1; }},
    {"OnJump", OnTechnique | Charging | OnBlock | Dead, nullptr,
     [](PlayerCommand& c) { c.OnJump(); },
     [](FighterFixture& t) { return t.fighter->ControllerJump()->currentJump == 1; }},
    {"StopJump", OnTechnique | Charging | OnBlock | Dead,
     [](FighterFixture& t) {
         // Energy comes before the request to fly, since flight has to be paid for. The fighter
         // then really flies, so a refused StopJump shows as Fly still being true.
         t.fighter->ChargeEnergy = 5;
         t.fighter->ControllerFly()->RequestFly();
     },
     [](PlayerCommand& c) { c.StopJump(); }, [](FighterFixture& t) { return !t.fighter->Fly; }},
    {"OnMovement 1", OnTechnique | Charging | OnBlock | Dead, nullptr,
     [](PlayerCommand& c) { c.OnMovement(1); },
     [](FighterFixture& t) { return t.fighter->ControllerMovement()->Direction() == 1; }},
    {"OnStopMovement 1", OnTechnique | Charging | OnBlock | Dead,
     [](FighterFixture& t) {
         // The held flag and the walk are set together, the state a real press to the right leaves
         // behind.
         t.fighter->RightButtonPressed = true;
         t.fighter->ControllerMovement()->DoMovement(1);
     },
     [](PlayerCommand& c) { c.OnStopMovement(1); },
     [](FighterFixture& t) { return t.fighter->ControllerMovement()->Direction() == 0; }},
};

TEST(PlayerCommandGates, EachCommandIsRefusedExactlyWhenOneOfItsFlagsIsSet) {
    for (const Gate& gate : kGates) {
        {
            FighterFixture t;
            // The first pass needs a fighter with no flag set, and standing on the ground is part
            // of that.
            ASSERT_TRUE(t.fighter->Grounded);
            if (gate.prepare) gate.prepare(t);
            gate.give(*t.fighter->Controller());
            EXPECT_TRUE(gate.reached(t)) << gate.command << " with no flag set";
        }
        for (Flag flag : kFlags) {
            // Every pair of command and flag gets its own fighter, so that flags never add up and
            // a refusal can only come from the one being tried.
            FighterFixture t;
            if (gate.prepare) gate.prepare(t);
            // Flight is a flag the gate reads, not a state a test must fly into.
            if (flag != Fly || !t.fighter->Fly) SetFlag(*t.fighter, flag);
            gate.give(*t.fighter->Controller());
            // OnJump is refused by 4 | 8 | 16 | 32 = 60. With Dead, 60 & 32 is not zero and the
            // jump is refused; with NotGrounded, 60 & 1 is 0 and it goes through.
            bool refused = (gate.refusedWhen & flag) != 0;
            EXPECT_EQ(gate.reached(t), !refused)
                << gate.command << " with " << FlagName(flag) << ": expected it "
                << (refused ? "refused" : "accepted");
        }
    }
}

TEST(PlayerCommandMovement, TheHeldDirectionsDecideTheWalk) {
    FighterFixture t;
    PlayerCommand& c = *t.fighter->Controller();
    ControllerMovement& move = *t.fighter->ControllerMovement();
    c.OnMovement(1);
    // Right is still held when left is pressed, and the later press wins.
    c.OnMovement(-1);
    EXPECT_EQ(move.Direction(), -1);
    c.OnStopMovement(-1);
    EXPECT_EQ(move.Direction(), 1) << "right is still held: walk right again";
    EXPECT_EQ(t.Animation(), "R");

    // The count is taken while the fighter already walks right, so a repeated press that started
    // the walk again would add a flip.
    size_t flips = t.view.Count("Flip");
    c.OnMovement(1);
    EXPECT_EQ(t.view.Count("Flip"), flips) << "a second press of a held direction is ignored";
    c.OnStopMovement(1);
    EXPECT_EQ(move.Direction(), 0);
    EXPECT_EQ(t.Animation(), "I");
}

TEST(PlayerCommandMovement, ADirectionPressedWhileChargingIsWalkedWhenChargingStops) {
    FighterFixture t;
    PlayerCommand& c = *t.fighter->Controller();
    c.OnCharge();
    // The walk is refused while charging, but the held flag is still recorded. That flag is what
    // OnStopCharge turns into a walk below.
    c.OnMovement(1);
    EXPECT_TRUE(t.fighter->Charging);
    EXPECT_TRUE(t.fighter->RightButtonPressed);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 0);
    c.OnStopCharge();
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 1);
    EXPECT_EQ(t.Animation(), "R");
}

TEST(PlayerCommandMovement, BlockStopsTheWalkAndItsReleaseResumesIt) {
    FighterFixture t;
    PlayerCommand& c = *t.fighter->Controller();
    c.OnMovement(-1);
    c.OnBlock();
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 0);
    EXPECT_TRUE(t.fighter->OnBlock);
    // No new press is given here: the walk to the left comes back only because the direction was
    // held all through the block.
    c.OnStopBlock();
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), -1);
}

TEST(PlayerCommandMovement, MovingOrJumpingEndsAHeldTechniqueFirst) {
    for (bool jump : {false, true}) {
        FighterFixture t;
        // OnTechnique alone would refuse both commands. The callback flag marks a technique that
        // the command can finish first.
        t.fighter->OnTechnique = true;
        t.fighter->OnTechniqueCallback = true;
        // The technique controller clears the state when it ends a held technique.
        PlayerCommand& c = *t.fighter->Controller();
        if (jump) {
            c.OnJump();
        } else {
            c.OnMovement(1);
        }
        ASSERT_FALSE(t.techniques.calls.empty());
        // The first recorded call is checked, as finishing the technique must come before anything
        // else the command causes.
        EXPECT_EQ(t.techniques.calls.front(), "OnFinishTechnique");
        if (!jump) {
            EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 1)
                << "the walk starts at once, without the technique gate";
        }
    }
}

TEST(PlayerCommandKeys, TheKeyboardMapGivesTheCommandsEachFrame) {
    FighterFixture t;
    engine::Input& input = t.world.GetInput();
    input.SetKey(engine::Key::Right, true);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 1) << "arrows walk beside A and D";
    // The right arrow stays down under A, so letting go of A in the next step returns to the right
    // without another press.
    input.SetKey(engine::Key::A, true);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), -1);
    input.SetKey(engine::Key::A, false);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 1);
    // One key goes up and another goes down within the same frame, and both changes must take
    // effect in it.
    input.SetKey(engine::Key::Right, false);
    input.SetKey(engine::Key::Q, true);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 0);
    ASSERT_FALSE(t.techniques.calls.empty());
    EXPECT_EQ(t.techniques.calls.back(), "RequestTechnique 0");
    // Q stays down from the frame before and must not ask again, so these two presses add exactly
    // two calls. The number follows the command and not the reading order: R gives 2 and E gives
    // 1.
    input.SetKey(engine::Key::R, true);
    input.SetKey(engine::Key::E, true);
    t.Frames(1);
    EXPECT_EQ(t.techniques.calls,
              (std::vector<std::string>{"RequestTechnique 0", "RequestTechnique 2",
                                        "RequestTechnique 1"}))
        << "Q, R and E are read in that order";
}

TEST(PlayerCommandKeys, LettersTypedIntoTheChatKeyboardAreNoCommands) {
    FighterFixture t;
    engine::Input& input = t.world.GetInput();
    input.SetKey(engine::Key::Right, true);
    t.Frames(1);
    ASSERT_EQ(t.fighter->ControllerMovement()->Direction(), 1);
    // With the chat keyboard open, new presses are ignored, yet the walk already under way goes on
    // because its key is still held.
    engine::TouchKeyboard::Of(t.world).Open({});
    input.SetKey(engine::Key::A, true);
    input.SetKey(engine::Key::Q, true);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 1);
    EXPECT_TRUE(t.techniques.calls.empty());
    // A key let go while typing still ends what it held.
    input.SetKey(engine::Key::Right, false);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 0);
    // Escape closes the chat keyboard, which the check below relies on before commands are tried
    // again.
    input.SetKey(engine::Key::Escape, true);
    t.Frames(1);
    ASSERT_FALSE(engine::TouchKeyboard::Of(t.world).Visible());
    input.SetKey(engine::Key::Escape, false);
    // A and Q have been down since the typing and count as no new press, so D alone decides the
    // direction.
    input.SetKey(engine::Key::D, true);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 1)
        << "keys command again once it closed";
}

TEST(PlayerCommandKeys, TheGamepadGivesTheCommandsToo) {
    FighterFixture t;
    engine::Input& input = t.world.GetInput();
    // The pad's id is passed with each change below, so input is accepted from a pad that is not
    // the first one.
    input.ConnectGamepad(3);
    input.SetGamepadAxis(3, engine::GamepadAxis::LeftX, 0.8f);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 1) << "the stick walks";
    t.Frames(2);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 1);
    // The stick is not quite centred at 0.1, but that is too little to hold a direction.
    input.SetGamepadAxis(3, engine::GamepadAxis::LeftX, 0.1f);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 0) << "back at rest, it stops";
    input.SetGamepadAxis(3, engine::GamepadAxis::RightTrigger, 1);
    input.SetGamepadButton(3, engine::GamepadButton::DpadDown, true);
    // Three frames with both inputs held must still give one call each, as only the frame of the
    // press counts.
    t.Frames(3);
    EXPECT_EQ(t.techniques.calls,
              (std::vector<std::string>{"RequestTechnique 1", "ChangeTechnique"}))
        << "a held trigger fires once";
    input.SetGamepadButton(3, engine::GamepadButton::A, true);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerJump()->currentJump, 1);
}

TEST(GlobalInputTest, NothingIsControlledBeforeAFighterIsGivenAndTheSelectionIsNotGated) {
    FighterFixture t;
    auto& input = t.world.CreateObject("input").AddComponent<GlobalInput>();
    // With no fighter configured the call has to do nothing, and the fighter in the same world
    // must not react to it.
    input.OnRight();
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 0);
    EXPECT_EQ(input.Instance(), nullptr);
    input.Configure(*t.fighter->Controller());
    EXPECT_EQ(input.Instance(), t.fighter);
    input.OnRight();
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 1);
    // A dead fighter separates the two calls below: changing the selected technique still gets
    // through, while using one is refused, so a single call is recorded.
    t.fighter->Dead = true;
    input.ChangeTechnique();
    input.OnTechnique();
    EXPECT_EQ(t.techniques.calls, std::vector<std::string>{"ChangeTechnique"});
}

}  // namespace
