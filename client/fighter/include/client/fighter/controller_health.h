// A fighter's life as a fraction of full life, its bar above the fighter and on the HUD.
#pragma once

#include "engine/component.h"

namespace engine {
class Transform;
}
class BasePlayerInstance;

class ControllerHealth : public engine::Component {
public:
    // Life at or below this is none: the defeat.
    static constexpr float kNoLifeLeft = 1e-6f;

    void OnDamage(float value, int opponentNetworkId);
    // value per second of contact, for this frame.
    void OnMeleeDamage(float value, int opponentNetworkId);
    void ExternalIncrease(float value);
    void UpdateRenderer(float value);
    // A remote fighter's streamed life.
    void UpdateOpponentHealth(float value);
    float HealthReference() const { return healthReference; }
    float Life() const { return life; }

    BasePlayerInstance* _instance = nullptr;
    float life = 1;
    // life rounded to two decimals: the value shown and streamed.
    float healthReference = 1;
    engine::Transform* lifeTransform = nullptr;

private:
    void OnLifeChange(float change);
};
