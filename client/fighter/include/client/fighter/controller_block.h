// The guard: while it is up, damage is reduced and the fighter stands still.
#pragma once

#include "engine/component.h"

class PlayerInstance;

class ControllerBlock : public engine::Component {
public:
    void OnBlock();
    void OnStopBlock();

    PlayerInstance* _instance = nullptr;
};
