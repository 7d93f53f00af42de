// The arena's physics layers beyond those the techniques name, and which layers meet.
#pragma once

#include "client/techniques/object_tags.h"

namespace engine {
class PhysicsWorld;
}

namespace ArenaLayers {
// Soil, platforms, ceiling and walls, tagged "Ground".
inline constexpr int kGround = 8;
// The local player's own fighter outside team matches.
inline constexpr int kLocalFighter = 11;
// Every other fighter outside team matches.
inline constexpr int kRemoteFighter = 14;
// Other players' melee hit boxes outside team matches.
inline constexpr int kHitBox = 17;
// The hit box through which the training dummy feels the player's melee.
inline constexpr int kTrainingHitBox = 18;
}  // namespace ArenaLayers

// Fighters stand on ground and fall into the lethal zone but pass through one another; the
// local player's techniques reach other fighters, everyone else's reach the local fighter;
// techniques meet techniques of other owners and end on ground; other players' hit boxes
// touch the local fighter; a defeated fighter meets ground only. In team matches a team's
// fighters, hit boxes and techniques reach the other team only.
void ConfigureArenaLayers(engine::PhysicsWorld& physics);
