// The melee combo: timed steps, each queued by a press in the later part of the one before.
#pragma once

#include <cstdint>
#include <vector>

#include "client/frame/controller_update.h"
#include "client/records/melee_property.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Transform;
}
class PlayerInstance;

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
