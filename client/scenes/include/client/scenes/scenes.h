// Every scene of the game by name and build index.
#pragma once

class ConfiguracaoKavo;

namespace engine {
class World;
}

namespace scenes {

inline constexpr const char* kLoading = "loading";
inline constexpr const char* kStart = "Start";
inline constexpr const char* kMultiplayer = "Multiplayer";
inline constexpr const char* kGdpr = "GDPR";
inline constexpr const char* kCadastro = "Cadastro";
inline constexpr const char* kGame = "Game";
inline constexpr const char* kLoja = "Loja";
// The offline training mode, after the game's scenes so their build indices stay.
inline constexpr const char* kTraining = "Training";
inline constexpr int kTrainingBuildIndex = 7;

// Registers the scenes with the world: 0 the first scene, 1 the start scene (also where a
// lost connection returns), 2 the arena, then the consent, sign-in, main menu and store.
// The game identity gives the addresses scenes open.
void RegisterScenes(engine::World& world, const ConfiguracaoKavo& game);

}  // namespace scenes
