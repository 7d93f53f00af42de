/*
 * Links a fighter with its copies on other clients. The sending methods pass local events to the
 * network view and do nothing without one; the receiving methods apply arriving events to the
 * fighter's controllers.
 */
#include "client/fighter/rpcs.h"

#include "client/fighter/base_player_instance.h"
#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/player_instance.h"

void RPCS::OnExternalEnergy(float amount) {
    if (IFighterView* sender = view.Get()) sender->SendExternalEnergy(amount);
}

void RPCS::NetworkSpecial(float energy, int techniquePosition) {
    if (IFighterView* sender = view.Get()) sender->SendNetworkSpecial(energy, techniquePosition);
}

void RPCS::OnFlip(int direction) {
    IFighterView* sender = view.Get();
    // Flips and transformation requests also need a live connection, whereas energy and specials
    // are handed to the view whenever it exists.
    if (sender && sender->IsConnected()) sender->SendFlip(direction);
}

void RPCS::RequestTransformation(bool next) {
    IFighterView* sender = view.Get();
    if (sender && sender->IsConnected()) sender->SendUpdateTransformation(next);
}

void RPCS::Energy(float value) {
    if (_playerInstance) _playerInstance->ControllerCharging()->OverrideEnergy(value);
}

void RPCS::OnNetworkSpecial(int techniquePosition) {
    // Without an opponent controller, or when it has no technique part, the special is dropped
    // silently.
    if (!_opponentController) return;
    if (IOpponentTechnique* technique = _opponentController->Technique()) {
        technique->RequestTechnique(techniquePosition);
    }
}

void RPCS::OnFlipNetwork(int direction) {
    // Another player's data: only a facing is a direction.
    if (direction != 1 && direction != -1) return;
    _instance->ControllerTransform()->Flip(direction);
}

void RPCS::OnRequestTransformation(bool next) {
    // Goes through the configuration, which picks the local or the proxy path; true means one step
    // up, false one step down.
    _instance->Configuration()->ConfigureOnTransformation(next ? TransformationStep::Up
                                                               : TransformationStep::Down);
}
