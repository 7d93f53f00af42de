// Walking left and right; the velocity is set in each physics step.
#pragma once

#include "engine/component.h"

class PlayerInstance;

class ControllerMovement : public engine::Component {
public:
    void DoMovement(int direction);
    void UpdateAnimation();
    void StopMovement();
    // Direction 0, nothing else.
    void ExternalStop() { direction = 0; }
    int Direction() const { return direction; }

    PlayerInstance* _instance = nullptr;
    int direction = 0;

protected:
    void FixedUpdate() override;
};
