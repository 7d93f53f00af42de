/*
 * Keeps the fighter flying for as long as it has energy. RequestFly switches the body to flight
 * and registers for frame updates, and EasyUpdate steers, spends energy and stops when none is
 * left. Both ways of stopping share EndFlight; StopFly then picks the next animation, while
 * ExternalStop leaves that to its caller.
 */
#include "client/fighter/controller_fly.h"

#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_movement.h"
#include "client/fighter/controller_rigidbody.h"
#include "client/fighter/player_instance.h"
#include "engine/world.h"
#include "fighter_presentation.h"

void ControllerFly::RequestFly() {
    PlayerInstance& f = *_instance;
    if (f.ChargeEnergy <= 0) return;
    f.Fly = true;
    f.ControllerRigidbody()->ConfigureOnFly(FlightBody::On);
    fighter::PlayAnimation(f, "F");
    // A repeated request during flight must not register the component twice.
    if (updateStarted) return;
    updateStarted = true;
    fighter::Register(f, *this);
}

void ControllerFly::EasyUpdate() {
    PlayerInstance& f = *_instance;
    if (f.ChargeEnergy <= 0) {
        StopFly();
        return;
    }
    const ControllerAttributes& numbers = *f.Attributes();
    f.ControllerRigidbody()->SetVelocity(
        static_cast<float>(f.ControllerMovement()->Direction()) * numbers.MovementSpeed(),
        numbers.FlySpeed);
    // At a rate of 2, half a second costs 1 energy. The last frame may go below 0, hence the tests
    // for <= 0.
    f.ChargeEnergy -= numbers.FlyEnergyRate() * GetWorld().Time().DeltaTime();
    if (IMatchHud* hud = f.arena.hud.Get()) hud->SetEnergy(f.ChargeEnergy);
}

void ControllerFly::EndFlight() {
    updateStarted = false;
    _instance->Fly = false;
    _instance->ControllerRigidbody()->ConfigureOnFly(FlightBody::Off);
    fighter::Deregister(*_instance, *this);
}

void ControllerFly::StopFly() {
    EndFlight();
    PlayerInstance& f = *_instance;
    if (!f.ControllerMovement()->ResumeHeldDirection()) fighter::PlayAnimation(f, "I");
}

void ControllerFly::ExternalStop() {
    EndFlight();
}
