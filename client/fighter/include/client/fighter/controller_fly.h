// Flight: rising while the jump control is held and energy lasts.
#pragma once

#include "client/frame/controller_update.h"
#include "engine/component.h"

class PlayerInstance;

class ControllerFly : public engine::Component, public IEasyUpdate {
public:
    void RequestFly();
    void EasyUpdate() override;
    void StopFly();
    // The player let go of the jump control.
    void RequestStopFly() { StopFly(); }
    // On landing and death: no animation, no movement.
    void ExternalStop();

    PlayerInstance* _instance = nullptr;
    // Registered with the fighter's dispatcher.
    bool updateStarted = false;

private:
    void EndFlight();
};
