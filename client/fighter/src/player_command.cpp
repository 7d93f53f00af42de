/*
 * Turns the fighter's bound keys and pad inputs into calls on its controllers. Each frame Update
 * reads the commands in a fixed order and hands presses and releases to the handlers, which test
 * the fighter's state flags and then either drop the input or forward it. Commands are handled one
 * after another, so a flag changed by an earlier one already counts for those read later in the
 * same frame. The two walking flags record which direction keys are down even while walking is
 * refused.
 */
#include "client/fighter/player_command.h"

#include "client/fighter/controller_block.h"
#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_combat.h"
#include "client/fighter/controller_jump.h"
#include "client/fighter/controller_movement.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/player_instance.h"
#include "client/records/key_bindings.h"
#include "engine/touch_keyboard.h"
#include "engine/world.h"

namespace {

// Walking waits while one of these holds; the held direction is kept for afterwards.
bool MovementHeld(const PlayerInstance& f) {
    // OnCombat and Fly are left out, so neither an attack nor flight makes this test refuse a walk
    // or a jump.
    return f.OnTechnique || f.Charging || f.OnBlock || f.Dead;
}

}  // namespace

void PlayerCommand::OnBlock() {
    PlayerInstance& f = *_instance;
    if (f.OnCombat || f.Charging || f.OnTechnique || f.Dead || f.Fly) return;
    // The walk is halted before the block controller is called, and only when a direction key is
    // recorded as down.
    if (f.RightButtonPressed || f.LeftButtonPressed) f.ControllerMovement()->ExternalStop();
    f.ControllerBlock()->OnBlock();
}

void PlayerCommand::OnStopBlock() {
    PlayerInstance& f = *_instance;
    // OnBlock is not tested, so the block controller can be told to stop when no block is
    // standing.
    if (f.OnCombat || f.OnTechnique || f.Charging || f.Dead || f.Fly) return;
    f.ControllerBlock()->OnStopBlock();
}

void PlayerCommand::OnCharge() {
    PlayerInstance& f = *_instance;
    // Charging is part of its own gate, so a second press during a charge does not start it again.
    // Unlike the block, a charge also needs the fighter on the ground.
    if (!f.Grounded || f.OnCombat || f.OnTechnique || f.Dead || f.OnBlock || f.Charging || f.Fly) {
        return;
    }
    if (f.RightButtonPressed || f.LeftButtonPressed) f.ControllerMovement()->ExternalStop();
    f.ControllerCharging()->Charge();
}

void PlayerCommand::OnStopCharge() {
    PlayerInstance& f = *_instance;
    // Charging is the state being ended, so it must not refuse here. Grounded is not tested
    // either: a fighter that has lost the ground can still end its charge.
    if (f.OnCombat || f.OnTechnique || f.Dead || f.OnBlock || f.Fly) return;
    f.ControllerCharging()->StopCharge();
}

namespace {

// The last term covers a fighter without a technique controller; the three callers use that
// pointer without a test of their own and rely on it.
bool TechniqueRefused(const PlayerInstance& f) {
    return f.OnCombat || f.OnTechnique || f.Charging || f.OnBlock || f.Dead || f.Fly ||
           !f.ControllerTechnique();
}

}  // namespace

void PlayerCommand::OnTechnique() {
    if (TechniqueRefused(*_instance)) return;
    _instance->ControllerTechnique()->RequestTechnique();
}

void PlayerCommand::OnTechnique(int index) {
    if (TechniqueRefused(*_instance)) return;
    _instance->ControllerTechnique()->RequestTechnique(index);
}

void PlayerCommand::RequestSmallBlast() {
    if (TechniqueRefused(*_instance)) return;
    _instance->ControllerTechnique()->RequestSmallBlast();
}

void PlayerCommand::OnCombat() {
    PlayerInstance& f = *_instance;
    // OnCombat does not refuse here, so presses made during an attack still reach DoCombat.
    if (f.OnTechnique || f.Charging || f.OnBlock || f.Fly || f.Dead) return;
    f.ControllerCombat()->DoCombat();
}

void PlayerCommand::OnTransformation() {
    PlayerInstance& f = *_instance;
    // Fly is not in this gate, so a transformation can be asked for in flight.
    if (f.OnCombat || f.OnTechnique || f.Dead || f.OnBlock || f.Charging) return;
    f.TransformationController()->InputTransformation();
}

void PlayerCommand::OnJump() {
    PlayerInstance& f = *_instance;
    // Must come before the movement test: a running technique sets OnTechnique, which would refuse
    // the jump. If finishing the technique clears that flag, the same press also jumps.
    if (f.OnTechniqueCallback && f.ControllerTechnique()) {
        f.ControllerTechnique()->OnFinishTechnique();
    }
    if (MovementHeld(f)) return;
    f.ControllerJump()->OnJump();
}

void PlayerCommand::StopJump() {
    PlayerInstance& f = *_instance;
    if (f.OnTechnique || f.Charging || f.OnBlock || f.Dead) return;
    f.ControllerJump()->OnStopJump();
}

void PlayerCommand::OnMovement(int direction) {
    PlayerInstance& f = *_instance;
    // A reference, so the assignments below change the fighter's own flag. Any direction below 0
    // means left, everything else right.
    bool& held = direction < 0 ? f.LeftButtonPressed : f.RightButtonPressed;
    if (held) return;
    // Recorded before the tests below, so a direction pressed during a block is remembered
    // although the walk does not start.
    held = true;
    // When a technique is finished this way, the movement test is skipped and the walk starts with
    // the same press.
    if (f.OnTechniqueCallback && f.ControllerTechnique()) {
        f.ControllerTechnique()->OnFinishTechnique();
    } else if (MovementHeld(f)) {
        return;
    }
    f.ControllerMovement()->DoMovement(direction);
}

void PlayerCommand::OnStopMovement(int direction) {
    PlayerInstance& f = *_instance;
    bool& released = direction < 0 ? f.LeftButtonPressed : f.RightButtonPressed;
    bool otherHeld = direction < 0 ? f.RightButtonPressed : f.LeftButtonPressed;
    // Cleared before the test, so a key let go during a technique is not taken as held afterwards.
    released = false;
    if (MovementHeld(f)) return;
    // With both keys down, letting go of one turns the fighter to the other: releasing right (1)
    // while left is held calls DoMovement(-1).
    if (otherHeld) {
        f.ControllerMovement()->DoMovement(-direction);
    } else {
        f.ControllerMovement()->StopMovement();
    }
}

CommandState PlayerCommand::Read(FighterCommand command) {
    if (!bindings) return {};
    // The command's number is the index into axesHeld_, so each command passed here must lie
    // within that array.
    CommandState state =
        bindings->Read(GetWorld().GetInput(), command, axesHeld_[static_cast<size_t>(command)]);
    // Letters typed into the chat are no commands; a key let go meanwhile still ends its own.
    if (engine::TouchKeyboard::Of(GetWorld()).TakesKeys()) state.pressed = false;
    return state;
}

void PlayerCommand::Update() {
    if (!_instance || !bindings) return;
    auto read = [&](FighterCommand command) { return Read(command); };

    CommandState block = read(FighterCommand::Block);
    // Press is handled before release, so a key tapped within one frame starts the block and then
    // ends it.
    if (block.pressed) OnBlock();
    if (block.released) OnStopBlock();
    CommandState charge = read(FighterCommand::Charge);
    if (charge.pressed) OnCharge();
    if (charge.released) OnStopCharge();
    if (read(FighterCommand::Technique0).pressed) OnTechnique(0);
    if (read(FighterCommand::Technique2).pressed) OnTechnique(2);
    if (read(FighterCommand::Technique1).pressed) OnTechnique(1);
    if (read(FighterCommand::Combat).pressed) OnCombat();
    // A walking key's release counts only in a frame without its press.
    CommandState left = read(FighterCommand::Left);
    // Left is handled before right: when both are pressed in one frame, DoMovement(-1) is followed
    // by DoMovement(1).
    if (left.pressed) {
        OnMovement(-1);
    } else if (left.released) {
        OnStopMovement(-1);
    }
    CommandState right = read(FighterCommand::Right);
    if (right.pressed) {
        OnMovement(1);
    } else if (right.released) {
        OnStopMovement(1);
    }
    CommandState jump = read(FighterCommand::Jump);
    if (jump.pressed) OnJump();
    if (jump.released) StopJump();
    if (read(FighterCommand::Transformation).pressed) OnTransformation();
    // Choosing the next technique passes no gate.
    if (read(FighterCommand::ChangeTechnique).pressed && _instance->ControllerTechnique()) {
        _instance->ControllerTechnique()->ChangeTechnique();
    }
}
