// The fighter's place in its list of transformation levels: what the transformation button
// offers, the requests to the server and the steps it confirms.
#pragma once

#include <vector>

#include "client/records/match_rules.h"
#include "client/records/race_enums.h"
#include "engine/component.h"

namespace engine {
class GameObject;
}

class PlayerConfiguration;
class ControllerAnimation;
class PlayerInstance;
class BasePlayerInstance;

enum class TransformationStep { Down, Up };

class ControllerTransformation : public engine::Component {
public:
    void Configure(std::vector<int> levels, size_t startIndex);
    void OnSoulPointComplete();
    void OnTransformationComplete();
    void InputTransformation();
    // False when there is no level that way.
    bool RequestTransformation(TransformationStep step);
    // A confirmed step on the player's own fighter.
    void ExecuteTransformation(TransformationStep step);
    // A confirmed step on another player's fighter.
    void OnProxyTransformation(TransformationStep step);
    void OnTransformation();
    int Transformation() const { return currentTransformation; }
    size_t Index() const { return index; }
    Alternative NextTransformation() const { return nextTransformation; }

    PlayerConfiguration* _configuration = nullptr;
    ControllerAnimation* _animation = nullptr;
    // The fighter; the local one's flags when it is the player's own.
    BasePlayerInstance* _instance = nullptr;
    int currentTransformation = 0;
    Alternative nextTransformation = Alternative::Default;
    std::vector<int> TransformationData;
    size_t index = 0;

private:
    void Step(TransformationStep step);
    void Offer(Alternative offer);
};

// Switches an aura object on or off.
class AuraController : public engine::Component {
public:
    void SetAuraActive(bool active);

    engine::GameObject* auraObject = nullptr;
};
