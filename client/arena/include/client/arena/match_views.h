// The arena's creation handlers for what the game server creates in a room: the room object,
// the chat object, gadgets and fighters. The local player's own fighter is built from the local
// template, every other player's from the remote one; both are streamed and configured from
// their initial data.
#pragma once

#include <vector>

#include "client/arena/fighter_templates.h"
#include "client/fighter/arena_link.h"
#include "client/frame/controller_update.h"
#include "client/network/room_links.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class World;
}
namespace content {
struct ContentSet;
}
class Map;
class NetworkClient;

struct MatchViewParts {
    FighterTemplateParts local;
    FighterTemplateParts remote;
    // The arena's side of the room.
    ArenaHook<IRoomEvents> room;
    // Where fighters appear: the map scenery's spawn points, in world space. A remote copy
    // stands there only until its first state places it.
    std::vector<engine::Vec3> spawnPoints;
    // The arena's frame dispatcher, which moves remote fighters.
    engine::Handle<ControllerUpdate> dispatcher;
};

// The spawn points of the map's scenery where the map stands (at its instantiateMapPos); none
// when the map has no scenery.
std::vector<engine::Vec3> MapSpawnPoints(const content::ContentSet& content, const Map& map);

// Registers the handlers with the client's view registry for as long as the world's current
// scene lasts.
void InstallMatchViews(engine::World& world, NetworkClient& client, MatchViewParts parts);
