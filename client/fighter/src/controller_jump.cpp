/*
 * Turns jump presses into a chain of jumps and then into flight. Each press uses the next entry of
 * JumpSpeed, and once they are used up a further press asks for flight. FixedUpdate watches the
 * ground contact: landing restarts the chain, ends flight and settles the body and animation.
 */
#include "client/fighter/controller_jump.h"

#include <string>

#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_fly.h"
#include "client/fighter/controller_movement.h"
#include "client/fighter/controller_rigidbody.h"
#include "client/fighter/player_instance.h"
#include "engine/physics_world.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "fighter_presentation.h"

bool ControllerJump::Grounded() const {
    engine::Vec2 feet = groundRaycast.raycastObject->Position().XY();
    return engine::PhysicsWorld::Of(GetWorld())
               .OverlapCircle(feet, groundRaycast.raycastRadius, groundRaycast.raycastLayer) !=
           nullptr;
}

void ControllerJump::OnJump() {
    PlayerInstance& f = *_instance;
    const std::vector<float>& speeds = f.Attributes()->JumpSpeed;
    // With two speeds, the first two presses jump, with animation suffixes 1 and 2, and the third
    // asks for flight unless a combo is running.
    if (static_cast<size_t>(currentJump) < speeds.size()) {
        f.OnJump = true;
        f.ControllerRigidbody()->SetVerticalVelocity(speeds[static_cast<size_t>(currentJump)]);
        f.ControllerRigidbody()->SetKinematic(Kinematic::Off);
        ++currentJump;
        fighter::PlaySound(fighter::SoundEffect::Jump);
        if (!f.OnCombat) fighter::PlayAnimation(f, jumpAnimation + std::to_string(currentJump));
        return;
    }
    if (!f.OnCombat) f.ControllerFly()->RequestFly();
}

void ControllerJump::OnStopJump() {
    if (_instance->Fly) _instance->ControllerFly()->RequestStopFly();
}

void ControllerJump::FixedUpdate() {
    if (!_instance) return;
    PlayerInstance& f = *_instance;
    onGround = Grounded();
    // Just after take-off the circle at the feet may still overlap the ground; acting only on a
    // change keeps that from resetting currentJump.
    if (onGround == f.Grounded) return;
    f.Grounded = onGround;
    f.OnJump = false;
    if (!onGround) return;
    currentJump = 0;
    if (f.Fly) f.ControllerFly()->ExternalStop();
    if (f.OnBlock) return;
    if (f.RightButtonPressed || f.LeftButtonPressed) {
        f.ControllerMovement()->UpdateAnimation();
        return;
    }
    f.ControllerRigidbody()->ForceKinemactic();
    if (!f.OnCombat) fighter::PlayAnimation(f, "I");
}
