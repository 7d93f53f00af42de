// The arena both fighting scenes stand on: the arena's hub with the pools and dispatcher every
// fighter and technique of it shares, the camera, the scenery templates, and the match HUD over
// the on-screen controls, hidden until the player's fighter spawns.
#pragma once

namespace engine {
class World;
}
namespace content {
struct ContentSet;
}
class ArenaComponents;
class HUD;
class PlayerCamera;

namespace scenes {

struct ArenaStage {
    ArenaComponents& hub;
    PlayerCamera& camera;
    HUD& hud;
};

ArenaStage BuildArenaStage(engine::World& world, const content::ContentSet& content);

}  // namespace scenes
