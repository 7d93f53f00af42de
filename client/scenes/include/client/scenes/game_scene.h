// Builds the main menu scene "Game": the header with the player's badge, name, level,
// experience and balances, the way into multiplayer, the settings and leaving the game.
#pragma once

class ConfiguracaoKavo;

namespace engine {
class World;
}

namespace scenes {

void BuildGameScene(engine::World& world, const ConfiguracaoKavo& game);

}  // namespace scenes
