/*
 * Moves a fighter along its list of transformation levels, with index as the current place and
 * nextTransformation as what the button offers. A button press goes through InputTransformation to
 * RequestTransformation, which spends the soul points and sends the request to the network object
 * without moving index itself. The level changes in Step, reached by ExecuteTransformation, which
 * also renews the offer, or by OnProxyTransformation, which does not.
 */
#include "client/fighter/controller_transformation.h"

#include "client/fighter/controller_charging.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/player_instance.h"
#include "client/fighter/rpcs.h"
#include "engine/game_object.h"
#include "fighter_presentation.h"

void ControllerTransformation::Configure(std::vector<int> levels, size_t startIndex) {
    TransformationData = std::move(levels);
    // The announcement is another player's data: an empty list is level 0 alone.
    if (TransformationData.empty()) TransformationData.push_back(0);
    // A start outside the list falls back to the first level: 5 in a list of three becomes 0.
    index = startIndex < TransformationData.size() ? startIndex : 0;
    currentTransformation = TransformationData[index];
}

void ControllerTransformation::Offer(Alternative offer) {
    // Stored for any fighter, while the button is updated only for a local one.
    nextTransformation = offer;
    PlayerInstance* local = _instance->Local();
    if (!local) return;
    if (IMatchHud* hud = local->arena.hud.Get()) hud->ConfigureTransformationButton(offer);
}

// With three levels, index 0 or 1 offers Alternative1, a step up, and index 2 offers Alternative2,
// a step down. A single level offers Default, which InputTransformation ignores.
void ControllerTransformation::OnSoulPointComplete() {
    if (index + 1 < TransformationData.size()) {
        Offer(Alternative::Alternative1);
    } else {
        Offer(index > 0 ? Alternative::Alternative2 : Alternative::Default);
    }
}

void ControllerTransformation::OnTransformationComplete() {
    Offer(index > 0 ? Alternative::Alternative2 : Alternative::Default);
}

void ControllerTransformation::InputTransformation() {
    if (nextTransformation == Alternative::Default) return;
    PlayerInstance* local = _instance->Local();
    // An upward offer without full soul points turns into a Down request, which is refused at
    // index 0.
    bool up = nextTransformation == Alternative::Alternative1 && local &&
              local->ChargeSP >= ControllerCharging::kFullSoulPoints;
    RequestTransformation(up ? TransformationStep::Up : TransformationStep::Down);
}

bool ControllerTransformation::RequestTransformation(TransformationStep step) {
    if (step == TransformationStep::Down && index == 0) return false;
    if (step == TransformationStep::Up && index >= TransformationData.size()) return false;
    PlayerInstance* local = _instance->Local();
    if (local) {
        local->ChargeSP = 0;
        if (IMatchHud* hud = local->arena.hud.Get()) hud->SetSoulPoints(0);
    }
    OnSoulPointComplete();
    if (local) local->ControllerCharging()->OnChangeSP();
    _instance->NetworkPlayer()->RequestTransformation(step == TransformationStep::Up);
    return true;
}

void ControllerTransformation::Step(TransformationStep step) {
    // Stops at both ends of the list, though the rig is still refreshed when the level stays the
    // same.
    if (step == TransformationStep::Up && index + 1 < TransformationData.size()) ++index;
    if (step == TransformationStep::Down && index > 0) --index;
    currentTransformation = TransformationData[index];
    OnTransformation();
}

void ControllerTransformation::ExecuteTransformation(TransformationStep step) {
    Step(step);
    OnTransformationComplete();
}

void ControllerTransformation::OnProxyTransformation(TransformationStep step) {
    Step(step);
}

void ControllerTransformation::OnTransformation() {
    _configuration->ConfigureOnTransformation();
    // Comes after the reconfiguration so that the trigger is set on the rig as it then stands.
    fighter::ReplayAnimation(*_instance);
    fighter::PlaySound(fighter::SoundEffect::Transform);
}

void AuraController::SetAuraActive(bool active) {
    if (auraObject) auraObject->SetActive(active);
}
