// Everything the game server holds: players, rooms and which view is what, with the sends
// that address them.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "netlib/net_server.h"
#include "server/game_data.h"
#include "server/player.h"
#include "server/room.h"
#include "server/server_config.h"

namespace server {

enum class ViewRole { RoomObject, Chat, Gadget, Fighter };

struct ViewInfo {
    ViewRole role = ViewRole::RoomObject;
    std::int32_t roomId = 0;
};

struct World {
    World(netlib::NetServer& server, ServerConfig settings, GameData gameData)
        : net(server),
          config(std::move(settings)),
          data(std::move(gameData)),
          coinRate(config.coinRate) {}

    netlib::NetServer& net;
    const ServerConfig config;
    const GameData data;
    std::int32_t coinRate;
    std::unordered_map<netlib::PlayerId, Player> players;
    std::map<std::int32_t, Room> rooms;
    std::unordered_map<netlib::ViewId, ViewInfo> views;
    std::int32_t nextRoomId = 1;
    std::mt19937 random{std::random_device{}()};
    std::vector<netlib::PlayerId> recipients;

    Player* FindPlayer(netlib::PlayerId id);
    Room* FindRoom(std::int32_t id);
    Room* RoomOf(const Player& player);

    // The room's group without one player (0: nobody left out), in one buffer reused by every
    // call, as relayed states are the server's most frequent message; valid until the next call.
    std::span<const netlib::PlayerId> GroupBut(const Room& room, netlib::PlayerId except);

    void ToLobbyView(netlib::PlayerId to, std::string_view procedure, const netlib::Values& args);
    // A procedure on a room's view to every player of its group but `except` (0: nobody left out).
    void ToGroup(const Room& room, netlib::ViewId view, std::string_view procedure,
                 const netlib::Values& args, netlib::PlayerId except = 0);

    // Logs a refused request of the player's (within the player's log budget).
    void Refuse(Player& player, std::string_view what);
    // A request no honest client sends (arguments of the wrong types or sizes): counted against
    // the player like a malformed packet.
    void Fault(const Player& player, std::string_view what);

    // A server object of a room, registered under its role.
    netlib::ViewId CreateRoomView(Room& room, ViewRole role, std::string_view templateName,
                                  netlib::Values data);
    void RemoveRoomView(netlib::ViewId view);
};

}  // namespace server
