// The arena's on-screen controls, bound to the local fighter's command gate once that
// fighter has been configured.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"

class PlayerCommand;
class PlayerInstance;

class GlobalInput : public engine::Component {
public:
    void Configure(PlayerCommand& controller);
    PlayerInstance* Instance() const;

    void OnLeft();
    void OnStopLeft();
    void OnRight();
    void OnStopRight();
    void OnJump();
    void OnStopJump();
    void OnBlock();
    void OnStopBlock();
    void OnCharge();
    void OnStopCharge();
    void OnCombat();
    void OnTechnique();
    void OnTechnique(int index);
    void RequestSmallBlast();
    void OnTransformation();
    // Selects the next technique, with no gate.
    void ChangeTechnique();

    engine::Handle<PlayerCommand> _controller;
};
