// The object tags and physics layers by which fighters and technique objects tell one
// another apart. Which layers meet is the arena's layer collision table.
#pragma once

#include <string_view>

namespace ObjectTags {
// Engine tags (one per object).
inline constexpr std::string_view kGround = "Ground";
// The local player's fighter body, and other players' fighter bodies.
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kProxy = "Proxy";
// Multi-tags.
inline constexpr std::string_view kPlayerTechnique = "PlayerTechnique";
inline constexpr std::string_view kOpponentTechnique = "OpponentTechnique";
inline constexpr std::string_view kOpponentCollider = "OpponentCollider";
inline constexpr std::string_view kGadget = "Gadget";
}  // namespace ObjectTags

namespace PhysicsLayers {
// Soil, platforms, ceiling and walls, tagged "Ground".
inline constexpr int kGround = 8;
inline constexpr int kLethalZone = 9;
inline constexpr int kLocalTechnique = 10;
// The local player's own fighter outside team matches.
inline constexpr int kLocalFighter = 11;
inline constexpr int kTeam1Fighter = 12;
inline constexpr int kTeam2Fighter = 13;
// Every other fighter outside team matches.
inline constexpr int kRemoteFighter = 14;
inline constexpr int kTakenGadget = 15;
inline constexpr int kOpponentTechnique = 16;
// Other players' melee hit boxes outside team matches.
inline constexpr int kHitBox = 17;
// The hit box through which the training dummy feels the player's melee.
inline constexpr int kTrainingHitBox = 18;
inline constexpr int kDefeatedFighter = 19;
inline constexpr int kTeam1Technique = 21;
inline constexpr int kTeam2Technique = 22;
}  // namespace PhysicsLayers
