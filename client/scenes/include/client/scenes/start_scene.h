// Builds the start scene (build index 1): the advertising service gets the player's consent,
// the banner is hidden, and the start screen checks the version before the sign-in scene.
#pragma once

class ConfiguracaoKavo;
struct SignInSettings;
namespace engine {
class World;
}

namespace scenes {

void BuildStartScene(engine::World& world, const ConfiguracaoKavo& game,
                     const SignInSettings& settings);

}  // namespace scenes
