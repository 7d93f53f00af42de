// Turns its object about the vertical axis at 100 degrees a second.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

class Rotate : public engine::Component {
public:
    engine::Vec3 startAngles;

protected:
    void Start() override;
    void Update() override;
};
