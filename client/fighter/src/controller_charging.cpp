/*
 * Fills energy and soul points while the fighter charges, and keeps the HUD in step with them.
 * Charge registers the component for frame updates, EasyUpdate adds each attribute's rate times
 * the frame's seconds, and StopCharge or OnDeath takes it off the dispatcher again. The amounts
 * live on the player instance, where flight also spends the energy.
 */
#include "client/fighter/controller_charging.h"

#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_movement.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/player_instance.h"
#include "client/fighter/rpcs.h"
#include "engine/world.h"
#include "fighter_presentation.h"

void ControllerCharging::Charge() {
    _instance->Charging = true;
    ShowAura(true);
    fighter::Register(*_instance, *this);
    fighter::PlayAnimation(*_instance, "E");
    fighter::PlaySound(fighter::SoundEffect::Charge);
}

void ControllerCharging::EasyUpdate() {
    float seconds = GetWorld().Time().DeltaTime();
    OnCharge(seconds);
    OnChargeSoulPoint(seconds);
}

// The test comes before the addition, so energy may end a little above full.
void ControllerCharging::OnCharge(float seconds) {
    if (_instance->ChargeEnergy > kFullEnergy) return;
    IncreaseEnergy(_instance->Attributes()->AttributeEnergy() * seconds);
    UpdateChargeRenderer();
}

void ControllerCharging::OnChargeSoulPoint(float seconds) {
    // Leaving early here means a full bar notifies the transformation controller once, not on
    // every further frame of charging.
    if (_instance->ChargeSP >= kFullSoulPoints) return;
    _instance->ChargeSP += _instance->Attributes()->AttributeSP() * seconds;
    OnChangeSP();
}

void ControllerCharging::StopCharge() {
    PlayerInstance& f = *_instance;
    f.Charging = false;
    fighter::Deregister(f, *this);
    ShowAura(false);
    // In the air with no direction held, the current animation is left running.
    if (!f.ControllerMovement()->ResumeHeldDirection() && f.Grounded) {
        fighter::PlayAnimation(f, "I");
    }
}

void ControllerCharging::IncreaseEnergy(float value) {
    _instance->ChargeEnergy += value;
}

void ControllerCharging::ExternalEnergy(float value) {
    IncreaseEnergy(value);
    // An external gain is also sent over the network, unlike the gain from charging, which
    // OnCharge applies only here.
    _instance->NetworkPlayer()->OnExternalEnergy(value);
    UpdateChargeRenderer();
}

// Replaces the amount instead of adding to it, and sends nothing.
void ControllerCharging::OverrideEnergy(float value) {
    _instance->ChargeEnergy = value;
    UpdateChargeRenderer();
}

void ControllerCharging::ExternalSoulPoint(float value) {
    _instance->ChargeSP += value;
    if (IMatchHud* hud = _instance->arena.hud.Get()) hud->SetSoulPoints(_instance->ChargeSP);
}

void ControllerCharging::OnChangeSP() {
    if (_instance->ChargeSP >= kFullSoulPoints) {
        // Clamped before the notification, so the transformation controller and the HUD both see
        // exactly the full amount.
        _instance->ChargeSP = kFullSoulPoints;
        _instance->TransformationController()->OnSoulPointComplete();
    }
    if (IMatchHud* hud = _instance->arena.hud.Get()) hud->SetSoulPoints(_instance->ChargeSP);
}

void ControllerCharging::UpdateChargeRenderer() {
    if (IMatchHud* hud = _instance->arena.hud.Get()) hud->SetEnergy(_instance->ChargeEnergy);
}

// A defeat ends the charging: the dead fighter's command gate no longer lets it stop.
void ControllerCharging::OnDeath() {
    if (!_instance) return;
    ShowAura(false);
    fighter::Deregister(*_instance, *this);
}

void ControllerCharging::ShowAura(bool show) {
    fighter::ShowAura(*_instance, show);
    if (_auraObject) _auraObject->SetActive(show);
}
