// Charging energy and soul points while standing; energy and soul points from outside.
#pragma once

#include "client/frame/controller_update.h"
#include "engine/component.h"

namespace engine {
class GameObject;
}
class PlayerInstance;

class ControllerCharging : public engine::Component, public IEasyUpdate {
public:
    static constexpr float kFullEnergy = 10;
    static constexpr float kFullSoulPoints = 10;

    void Charge();
    void EasyUpdate() override;
    void StopCharge();
    void IncreaseEnergy(float value);
    // From a pick-up or an item: also announced to the server.
    void ExternalEnergy(float value);
    // The server's figure.
    void OverrideEnergy(float value);
    // From an item: neither clamped nor offering a transformation.
    void ExternalSoulPoint(float value);
    void OnChangeSP();
    void UpdateChargeRenderer();
    void OnDeath();

    PlayerInstance* _instance = nullptr;
    engine::GameObject* _auraObject = nullptr;

protected:
    void OnDestroy() override { OnDeath(); }

private:
    void OnCharge(float seconds);
    void OnChargeSoulPoint(float seconds);
    void ShowAura(bool show);
};
