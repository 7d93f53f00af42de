// The scene "Connect": from the command line straight into a room of one game server. It signs
// in offline, connects and joins or creates the room (RoomRoute), showing each step; the room's
// answer loads the arena. A failure either goes to the program (a headless run ends with it) or
// shows a notice whose button leads to the start scene.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/result.h"
#include "client/lobby/room_route.h"

namespace engine {
class World;
}
namespace content {
struct ContentSet;
}

namespace scenes {

struct ConnectOptions {
    Host server;
    std::string nickname;
    std::string room;
    std::string password;
    // Set: create the room on this map, with these game mode and match codes.
    std::optional<int> createOnMap;
    std::string mode;
    std::string match;
};

// The request the options make, or why they make none (a nickname, room name or password
// outside the game's letter limits; a map, mode or match the room creation does not offer).
base::Result<RoomRequest> ResolveConnectOptions(const content::ContentSet& content,
                                                const ConnectOptions& options);

using RouteFailureHandler = std::function<void(RouteFailure, const std::string& message)>;

// Registers "Connect" (build index 8). Without a failure handler a failure shows a notice.
void RegisterConnectScene(engine::World& world, const content::ContentSet& content,
                          RoomRequest request, RouteFailureHandler onFailure);

}  // namespace scenes
