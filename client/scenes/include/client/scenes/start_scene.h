// Builds the start scene (build index 1): the advertising service gets the player's consent,
// the banner is hidden, and the start screen checks the version before the sign-in scene.
#pragma once

namespace content {
struct ContentSet;
}
namespace engine {
class World;
}

namespace scenes {

void BuildStartScene(engine::World& world, const content::ContentSet& content);

}  // namespace scenes
