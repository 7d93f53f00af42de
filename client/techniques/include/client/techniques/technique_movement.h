// A technique object's straight flight: each frame, while registered with the arena's
// dispatcher, the travelling transform moves by the direction times speed, in its parent's
// space (a blast's head travels under its mirrored object, a ball's object in the world).
#pragma once

#include "client/frame/controller_update.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Transform;
}

struct TechniqueAttributes {
    float moveSpeed = 0;  // world units per second
};

class TechniqueMovement : public engine::Component, public IEasyUpdate {
public:
    void Configure(float speed, engine::Vec2 direction);
    engine::Vec2 MoveDirection() const { return moveDirection; }
    void EasyUpdate() override;

    TechniqueAttributes _attributes;
    engine::Transform* objectTransform = nullptr;
    engine::Vec2 moveDirection;
};
