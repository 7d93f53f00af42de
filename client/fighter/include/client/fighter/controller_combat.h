// The melee combo: timed steps, each queued by a press in the later part of the one before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/frame/controller_update.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Transform;
}
class PlayerInstance;

// One combo step: its animation state (whose name contains "CO", by which other clients
// switch the attacker's hit box on) and its duration in seconds.
struct MeleeProperty {
    std::string hash;
    float time = 0;
};

class RaycastData {
public:
    RaycastData() = default;
    RaycastData(bool onHit, engine::Vec2 atPosition) : onHit(onHit), atPosition(atPosition) {}
    bool OnHit() const { return onHit; }
    engine::Vec2 AtPosition() const { return atPosition; }

    bool onHit = false;
    engine::Vec2 atPosition;
};

class ControllerCombat : public engine::Component, public IEasyUpdate {
public:
    // A press queues the next step once the step's time left is at most its time / this.
    static constexpr float kQueueWindowDivisor = 1.4f;
    static constexpr float kHitCheckLength = 0.4f;

    void DoCombat();
    void EasyUpdate() override;
    RaycastData GetHitInfo() const;

    PlayerInstance* _instance = nullptr;
    bool sequence = false;
    float comboTime = 0;
    std::vector<MeleeProperty> meleeData;
    size_t index = 0;
    uint32_t layer = 0;
    engine::Transform* raycastObject = nullptr;
    RaycastData hitInfo;

private:
    void StrikeStep();
    void EndCombo();
};
