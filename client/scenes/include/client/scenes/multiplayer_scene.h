// The arena scene "Multiplayer" (build index 2): the match the game server put the player into,
// set up from the room record the lobby client kept, with the spawn window, the pause notice,
// the team scoreboard and the defeat flow around the shared arena.
#pragma once

namespace engine {
class World;
}
namespace content {
struct ContentSet;
}

namespace scenes {

// The content outlives the world.
void BuildMultiplayerScene(engine::World& world, const content::ContentSet& content);

}  // namespace scenes
