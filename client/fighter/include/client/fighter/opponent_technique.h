// Reproducing another player's technique on this client, from the technique position the
// server relays, so that its object exists here and can hit the local fighter. The position
// comes from another player: a bad one, or a technique whose colour has no art, is logged
// and skipped.
#pragma once

#include <optional>
#include <vector>

#include "client/fighter/opponent_controller.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_custom_object.h"
#include "client/techniques/timed_step.h"
#include "engine/component.h"

class BasePlayerInstance;

class OpponentTechnique : public engine::Component, public IOpponentTechnique {
public:
    void RequestTechnique(int techniquePosition) override;
    // Ends every held object reproduced for this fighter after `networkDelay` seconds.
    void FinishTechniqueWithDelay();
    // Ends them now.
    void DisableTechniques();

    BasePlayerInstance* _instance = nullptr;
    std::vector<TechniqueUse> instantiateData;
    float networkDelay = 1;
    bool OnTechniqueCallback = false;
    // The last reproduced technique, kept by value: the fighter's list is rebuilt when it is
    // configured again.
    std::optional<TechniqueCustomObject> techniqueObjectReference;
    const TechniqueProperty* propertyReference = nullptr;
    engine::Vec2 positionReference;

protected:
    // Runs the launch delays and the delayed finish.
    void Update() override;

private:
    struct PendingLaunch {
        TechniqueCustomObject technique;
        TimedStep timer;
    };

    void Launch(const TechniqueCustomObject& technique);

    // Several may wait at once: another player's starts are not gated here.
    std::vector<PendingLaunch> pending;
    TimedStep finishTimer;
};

// Adds the reproduction to another player's fighter and gives it to its driver.
OpponentTechnique& AddOpponentTechnique(BasePlayerInstance& fighter, OpponentController& driver);
