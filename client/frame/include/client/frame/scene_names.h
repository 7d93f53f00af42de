// Every scene of the game by name and build index, for the code that loads them. The builders
// are registered by the scenes layer (client/scenes/scenes.h).
#pragma once

namespace scenes {

inline constexpr const char* kLoading = "loading";
inline constexpr const char* kStart = "Start";
inline constexpr const char* kMultiplayer = "Multiplayer";
inline constexpr const char* kGdpr = "GDPR";
inline constexpr const char* kCadastro = "Cadastro";
inline constexpr const char* kGame = "Game";
inline constexpr const char* kLoja = "Loja";

// The start scene, where a lost connection returns.
inline constexpr int kStartIndex = 1;
// The arena: the lobby client sets a room up when the scene of this index has loaded.
inline constexpr int kMultiplayerIndex = 2;
// The offline training mode, after the game's scenes so their build indices stay.
inline constexpr const char* kTraining = "Training";
inline constexpr int kTrainingBuildIndex = 7;
// The road from the command line into a room.
inline constexpr const char* kConnect = "Connect";
inline constexpr int kConnectBuildIndex = 8;

}  // namespace scenes
