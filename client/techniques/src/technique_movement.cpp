/*
 * Moves the travelling transform one step per EasyUpdate call.
 */
#include "client/techniques/technique_movement.h"

#include "engine/transform.h"
#include "engine/world.h"

void TechniqueMovement::Configure(float speed, engine::Vec2 direction) {
    _attributes.moveSpeed = speed;
    moveDirection = direction;
}

void TechniqueMovement::EasyUpdate() {
    // At speed 10 and a frame of 0.02 s, the step is 0.2 along the direction, in the parent's
    // space.
    engine::Vec2 step = moveDirection * (GetWorld().Time().DeltaTime() * _attributes.moveSpeed);
    engine::Vec3 p = objectTransform->LocalPosition();
    objectTransform->SetLocalPosition({p.x + step.x, p.y + step.y, p.z});
}
