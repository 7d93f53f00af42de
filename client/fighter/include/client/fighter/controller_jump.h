// Jumps, a limited number of them before the fighter must fly, and the ground probe.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"

namespace engine {
class Transform;
}
class PlayerInstance;

struct GroundRaycast {
    // The point under the feet.
    engine::Transform* raycastObject = nullptr;
    float raycastRadius = 0.1f;
    // The layers that count as ground.
    uint32_t raycastLayer = 0;
};

class ControllerJump : public engine::Component {
public:
    bool Grounded() const;
    void OnJump();
    void OnStopJump();

    PlayerInstance* _instance = nullptr;
    GroundRaycast groundRaycast;
    // Jumps made since the last landing.
    int currentJump = 0;
    bool onGround = false;
    // The prefix of the jump states; the jump's number follows it.
    std::string jumpAnimation = "J";

protected:
    void FixedUpdate() override;
};
