// Which of the physics layers meet in the arena.
#pragma once

namespace engine {
class PhysicsWorld;
}

// Fighters stand on ground and fall into the lethal zone but pass through one another; the
// local player's techniques reach other fighters, everyone else's reach the local fighter;
// techniques meet techniques of other owners and end on ground; other players' hit boxes
// touch the local fighter; a defeated fighter meets ground only. In team matches a team's
// fighters, hit boxes and techniques reach the other team only.
void ConfigureArenaLayers(engine::PhysicsWorld& physics);
