/*
 * Passes input events on to the PlayerCommand set by Configure. Left travels as -1 and right as 1,
 * and controls that are held have a second call for letting go. While the handle yields no
 * controller, events are dropped. ChangeTechnique differs from the rest: it goes past the command,
 * straight to the fighter's technique controller.
 */
#include "client/fighter/global_input.h"

#include "client/fighter/player_command.h"
#include "client/fighter/player_instance.h"

void GlobalInput::Configure(PlayerCommand& controller) {
    // A later call replaces the handle, which moves all input to the new controller.
    _controller = engine::HandleOf(controller);
}

PlayerInstance* GlobalInput::Instance() const {
    PlayerCommand* controller = _controller.Get();
    return controller ? controller->Instance() : nullptr;
}

namespace {

// Looks the controller up afresh for each event and holds the one null check that the handlers
// share, so a new handler should go through here too.
template <class Command>
void Forward(const engine::Handle<PlayerCommand>& controller, Command command) {
    if (PlayerCommand* c = controller.Get()) command(*c);
}

}  // namespace

void GlobalInput::OnLeft() {
    Forward(_controller, [](PlayerCommand& c) { c.OnMovement(-1); });
}
void GlobalInput::OnStopLeft() {
    // The stop names its direction as well, so the receiver can tell which button was let go when
    // both were down.
    Forward(_controller, [](PlayerCommand& c) { c.OnStopMovement(-1); });
}
void GlobalInput::OnRight() {
    Forward(_controller, [](PlayerCommand& c) { c.OnMovement(1); });
}
void GlobalInput::OnStopRight() {
    Forward(_controller, [](PlayerCommand& c) { c.OnStopMovement(1); });
}
void GlobalInput::OnJump() {
    Forward(_controller, [](PlayerCommand& c) { c.OnJump(); });
}
void GlobalInput::OnStopJump() {
    Forward(_controller, [](PlayerCommand& c) { c.StopJump(); });
}
void GlobalInput::OnBlock() {
    Forward(_controller, [](PlayerCommand& c) { c.OnBlock(); });
}
void GlobalInput::OnStopBlock() {
    Forward(_controller, [](PlayerCommand& c) { c.OnStopBlock(); });
}
void GlobalInput::OnCharge() {
    Forward(_controller, [](PlayerCommand& c) { c.OnCharge(); });
}
void GlobalInput::OnStopCharge() {
    Forward(_controller, [](PlayerCommand& c) { c.OnStopCharge(); });
}
void GlobalInput::OnCombat() {
    Forward(_controller, [](PlayerCommand& c) { c.OnCombat(); });
}
void GlobalInput::OnTechnique() {
    Forward(_controller, [](PlayerCommand& c) { c.OnTechnique(); });
}
void GlobalInput::OnTechnique(int index) {
    // The index is captured by value and passed on unchecked.
    Forward(_controller, [index](PlayerCommand& c) { c.OnTechnique(index); });
}
void GlobalInput::RequestSmallBlast() {
    Forward(_controller, [](PlayerCommand& c) { c.RequestSmallBlast(); });
}
void GlobalInput::OnTransformation() {
    Forward(_controller, [](PlayerCommand& c) { c.OnTransformation(); });
}

void GlobalInput::ChangeTechnique() {
    PlayerInstance* fighter = Instance();
    // Both tests are needed: a fighter can exist before its technique controller has been added.
    if (fighter && fighter->ControllerTechnique()) {
        fighter->ControllerTechnique()->ChangeTechnique();
    }
}
