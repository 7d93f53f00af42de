// Every scene of the game by name and build index.
#pragma once

#include "client/frame/scene_names.h"

namespace content {
struct ContentSet;
}

namespace engine {
class World;
}

namespace scenes {

// Registers the scenes with the world: 0 the first scene, 1 the start scene (also where a
// lost connection returns), 2 the arena, then the consent, sign-in, main menu and store.
// The content gives the scenes their settings and addresses, and outlives the world.
void RegisterScenes(engine::World& world, const content::ContentSet& content);

}  // namespace scenes
