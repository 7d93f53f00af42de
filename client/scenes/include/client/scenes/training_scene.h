// The offline training mode, scene "Training": a map of the authored set, the player's
// fighter built from the stored profile through the arena's own configuration, and a
// training dummy; the game server's answers come from a stand-in inside the client.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"

namespace engine {
class World;
}
namespace content {
struct ContentSet;
}
namespace GlobalAPI {
class Character;
}
class Map;

namespace scenes {

struct TrainingOptions {
    // A catalogue character instead of the profile's current one; empty: the current one.
    std::string character;
    // A map id; none: the training settings' default map.
    std::optional<int> map;
};

struct TrainingChoice {
    const Map* map = nullptr;
    // Null: the profile's current character.
    const GlobalAPI::Character* character = nullptr;
};

// The options' map and character, or why they name none.
base::Result<TrainingChoice> ResolveTrainingOptions(const content::ContentSet& content,
                                                    const TrainingOptions& options);

// Registers "Training" after the game's scenes (build index 7); the content outlives the world.
void RegisterTrainingScene(engine::World& world, const content::ContentSet& content,
                           TrainingChoice choice);

}  // namespace scenes
