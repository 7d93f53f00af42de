// Builds the sign-in scene "Cadastro": the version check, then the sign-in prompts in the
// scene's notice dialog, ending with the main menu.
#pragma once

class ConfiguracaoKavo;
struct SignInSettings;
namespace engine {
class World;
}

namespace scenes {

void BuildCadastroScene(engine::World& world, const ConfiguracaoKavo& game,
                        const SignInSettings& settings);

}  // namespace scenes
