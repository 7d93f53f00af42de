// The local fighter's defeat: it stops, plays its defeat, and after a short staged sequence
// the defeat and the defeater are reported to the game server.
#pragma once

#include "client/techniques/object_tags.h"
#include "engine/component.h"
#include "engine/routines.h"

class PlayerInstance;

// Whether a defeat adds to the player's local defeat count: a match's do, training's do not.
enum class DefeatRecord { Ranked, Unranked };

class ControllerDeath : public engine::Component {
public:
    static constexpr int kDefeatedLayer = PhysicsLayers::kDefeatedFighter;
    static constexpr float kStreamStopDelay = 0.4f;
    static constexpr float kReportDelay = 0.6f;

    void ExternalDeath(int opponentId);
    engine::Routine DeathOnNetwork(int opponentId);

    PlayerInstance* _instance = nullptr;
    DefeatRecord record = DefeatRecord::Ranked;

protected:
    // The defeat key (M) defeats the local fighter.
    void Update() override;

private:
    void OnDeath();
};
