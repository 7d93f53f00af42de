// The driver of another player's fighter on this client: streamed animation triggers
// become the hit box, the aura and the defeat; its power for the local fighter's damage.
#pragma once

#include <string>

#include "engine/component.h"

namespace engine {
class BoxCollider2D;
}
class BasePlayerInstance;
class ControllerAttributes;

// What a remote copy asks of its OpponentTechnique: reproduce the technique at that
// position of the fighter's list, a position another player sent.
class IOpponentTechnique {
public:
    virtual ~IOpponentTechnique() = default;
    virtual void RequestTechnique(int techniquePosition) = 0;
};

class OpponentAttributes : public engine::Component {
public:
    float AttributePower() const;

    ControllerAttributes* _attributes = nullptr;
};

class OpponentController : public engine::Component {
public:
    void OnChange(const std::string& trigger);
    void OnCharge();
    void OnStopCharge();
    void OnDeath();
    void ConfigureLayer(int layer);
    OpponentAttributes* Attributes() const { return _attributes; }
    IOpponentTechnique* Technique() const { return _technique; }
    int OpponentNetworkId() const;

    BasePlayerInstance* _instance = nullptr;
    IOpponentTechnique* _technique = nullptr;
    OpponentAttributes* _attributes = nullptr;
    // Hurts the local fighter in melee while a step whose name holds "CO" plays.
    engine::BoxCollider2D* damageCollider = nullptr;
};

// On a remote fighter's melee hit box.
class OpponentCollider : public engine::Component {
public:
    OpponentController* Controller() const { return _controller; }

    OpponentController* _controller = nullptr;
};
