/*
 * Keeps one direction value, -1, 0 or 1, and turns it into facing, animation and horizontal speed.
 * DoMovement and StopMovement record the direction and prepare the body and the rig; FixedUpdate
 * then rewrites the horizontal velocity from it on each call.
 */
#include "client/fighter/controller_movement.h"

#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_rigidbody.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/player_instance.h"
#include "client/fighter/rpcs.h"
#include "fighter_presentation.h"

void ControllerMovement::DoMovement(int newDirection) {
    direction = newDirection;
    _instance->ControllerRigidbody()->SetKinematic(Kinematic::Off);
    _instance->ControllerTransform()->Flip(direction);
    _instance->NetworkPlayer()->OnFlip(direction);
    UpdateAnimation();
}

void ControllerMovement::UpdateAnimation() {
    if (_instance->OnCombat || _instance->Fly) return;
    fighter::PlayAnimation(*_instance, _instance->Grounded ? "R" : "J2");
}

void ControllerMovement::StopMovement() {
    direction = 0;
    // Grounded only: this call also zeroes the vertical velocity, which would stop a jump or fall
    // in mid-air.
    if (_instance->Grounded) _instance->ControllerRigidbody()->ForceKinemactic();
    if (_instance->OnCombat || _instance->Fly) return;
    fighter::PlayAnimation(*_instance, _instance->Grounded ? "I" : "J2");
}

bool ControllerMovement::ResumeHeldDirection() {
    // Right is tested first, so it wins while both buttons are held.
    if (_instance->RightButtonPressed) {
        DoMovement(1);
    } else if (_instance->LeftButtonPressed) {
        DoMovement(-1);
    } else {
        return false;
    }
    return true;
}

void ControllerMovement::FixedUpdate() {
    if (!_instance) return;
    _instance->ControllerRigidbody()->SetHorizontalVelocity(
        static_cast<float>(direction) * _instance->Attributes()->MovementSpeed());
}
