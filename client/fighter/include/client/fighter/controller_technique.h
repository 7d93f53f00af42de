// Starting techniques on the local player's fighter: the selection, the tests, the cost,
// the start animation, the announcement to the server, the charge-up effect, the launch
// after the technique's delay and the way out of the technique state.
#pragma once

#include <string>
#include <vector>

#include "client/fighter/player_instance.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_custom_object.h"
#include "client/techniques/technique_finish.h"
#include "client/techniques/timed_step.h"
#include "engine/component.h"

// The HUD's technique button (MatchConfigurationUI.OverrideTechniqueButton). The match HUD
// that the arena hands to a fighter shows the selected technique when it implements this
// beside IMatchHud.
class ITechniqueButton {
public:
    virtual ~ITechniqueButton() = default;
    virtual void OverrideTechniqueButton(const std::string& icon) = 0;
};

class ControllerTechnique : public engine::Component,
                            public ITechniqueCommands,
                            public ITechniqueFinish {
public:
    // An energy ball or a blast starts at the earliest this long after the previous start.
    static constexpr float kTechniqueCoolDown = 1;
    static constexpr const char* kGroundTrigger = "I";
    static constexpr const char* kAirTrigger = "J2";

    void RequestTechnique() override;
    void RequestTechnique(int index) override;
    // The first small-ball technique, without changing the selection; nothing (logged) when
    // the fighter has none.
    void RequestSmallBlast() override;
    void ChangeTechnique() override;
    void Init();
    // Ends a held technique: its objects go back without an explosion, the fighter is free.
    void OnFinishTechnique() override;

    PlayerInstance* _instance = nullptr;
    const TechniqueProperty* property = nullptr;
    TechniqueCustomObject* techObject = nullptr;
    // Held objects still out.
    std::vector<TechniqueUse> instantiateData;
    bool onTechniqueDelay = false;
    int techniqueIndex = 0;

protected:
    // Runs the launch delay and the cool-down.
    void Update() override;

private:
    // What the launch uses, read when the technique starts.
    struct PendingLaunch {
        const TechniqueProperty* property = nullptr;
        engine::Vec2 offset;
        int colorIndex = 0;
    };

    void StartTechnique(TechniqueCustomObject* technique, int position);
    void Launch(const PendingLaunch& launch);
    void FinishTechniqueState();
    void ShowSelectedIcon();

    PendingLaunch pending;
    TimedStep launchTimer;
    TimedStep coolDownTimer;
};

// Adds the technique controller to the local fighter and gives it to the command gate.
ControllerTechnique& AddControllerTechnique(PlayerInstance& fighter);
