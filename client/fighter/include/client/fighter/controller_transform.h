// The fighter's facing: the visual object mirrored for left.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Transform;
}

enum class Direction { Right = 1, Left = -1 };

class ControllerTransform : public engine::Component {
public:
    void Flip(int direction);
    int Direction() const { return direction; }
    engine::Vec2 Pos() const;
    // The engine's id of the visual object.
    uintptr_t InstanceId() const;

    engine::Transform* animationObject = nullptr;
    int direction = 1;
};
