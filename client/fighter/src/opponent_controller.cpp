/*
 * Shows a remote fighter's state from its animation triggers. OnChange compares the new trigger
 * with the last one to switch the hit box, aura and defeat layer, and plays it at the end, because
 * playing it first would replace the last trigger it compares with.
 */
#include "client/fighter/opponent_controller.h"

#include "client/fighter/base_player_instance.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_death.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "fighter_presentation.h"

float OpponentAttributes::AttributePower() const {
    return _attributes->AttributePower();
}

void OpponentController::OnChange(const std::string& trigger) {
    const std::string& last = fighter::LastAnimation(*_instance);
    bool attacking = trigger.find("CO") != std::string::npos;
    if (damageCollider) {
        if (attacking) {
            damageCollider->SetEnabled(true);
        } else if (last.find("CO") != std::string::npos) {
            damageCollider->SetEnabled(false);
        }
    }
    // Only exactly "E" lights the aura. Going from "E" to "R" puts it out, while another trigger
    // containing an E leaves it as it is.
    if (trigger == "E") {
        OnCharge();
    } else if (trigger.find('E') == std::string::npos && last.find('E') != std::string::npos) {
        OnStopCharge();
    }
    if (trigger == "D") OnDeath();
    fighter::PlayAnimation(*_instance, trigger);
}

void OpponentController::OnCharge() {
    fighter::ShowAura(*_instance, true);
}

void OpponentController::OnStopCharge() {
    fighter::ShowAura(*_instance, false);
}

void OpponentController::OnDeath() {
    fighter::ShowAura(*_instance, false);
    GetGameObject().SetLayer(ControllerDeath::kDefeatedLayer);
}

void OpponentController::ConfigureLayer(int layer) {
    // The hit box can sit on an object of its own, so its layer is set separately.
    if (damageCollider) damageCollider->GetGameObject().SetLayer(layer);
}

int OpponentController::OpponentNetworkId() const {
    return _instance->NetworkID();
}
