// The training dummy's controller: instead of keys, it turns the dummy to the player and holds
// the stance the training menu asked for, on every dummy the training server brings back.
#pragma once

#include <vector>

#include "client/records/arena_settings.h"
#include "engine/component.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
class TrainingSeat;

class TrainingDummy : public engine::Component {
public:
    // Closer than this, the dummy keeps its facing.
    static constexpr float kTurnDistance = 0.05f;

    void SetStance(DummyStance stance) { this->stance = stance; }
    DummyStance Stance() const { return stance; }

    const TrainingSeat* dummy = nullptr;
    const TrainingSeat* player = nullptr;

protected:
    void Update() override;

private:
    DummyStance stance = DummyStance::Stand;
};

// The menu's buttons, named "Dummy " + the stance ("Dummy Block") and labelled as authored.
engine::GameObject& BuildTrainingMenu(engine::World& world, TrainingDummy& dummy,
                                      const std::vector<DummyMenuEntry>& menu);
