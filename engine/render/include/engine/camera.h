// An orthographic camera looking down the z axis from its object's position.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera : public Component {
public:
    // Half the visible height, in world units.
    float orthographicSize = 5;
    // Cameras draw in increasing depth; the one of lowest depth clears the picture.
    float depth = 0;
    Color background = {0.1f, 0.1f, 0.15f, 1};
    uint32_t cullingMask = 0xffffffffu;  // physics layers drawn

    Vec2 WorldToScreen(Vec3 world, Vec2 screenSize) const;
    float PixelsPerUnit(Vec2 screenSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
