// Walking left and right; the velocity is set in each physics step.
#pragma once

#include "engine/component.h"

class PlayerInstance;

class ControllerMovement : public engine::Component {
public:
    void DoMovement(int direction);
    void UpdateAnimation();
    void StopMovement();
    // After a state that held the fighter still: walks off in the direction still held;
    // false when none is.
    bool ResumeHeldDirection();
    // Direction 0, nothing else.
    void ExternalStop() { direction = 0; }
    int Direction() const { return direction; }

    PlayerInstance* _instance = nullptr;
    int direction = 0;

protected:
    void FixedUpdate() override;
};
