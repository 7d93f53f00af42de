/*
 * Turns and locates the fighter through the animated object rather than through the component's
 * own transform.
 */
#include "client/fighter/controller_transform.h"

#include "client/techniques/technique_request.h"
#include "engine/transform.h"

void ControllerTransform::Flip(int newDirection) {
    direction = newDirection;
    engine::Vec3 scale = animationObject->LocalScale();
    // A horizontal scale of -1 mirrors the rig; 0 would flatten it.
    animationObject->SetLocalScale({static_cast<float>(direction), scale.y, 0});
}

engine::Vec2 ControllerTransform::Pos() const {
    return animationObject->Position().XY();
}

uintptr_t ControllerTransform::InstanceId() const {
    return TransformInstanceId(*animationObject);
}
