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
#include "protocol/names.h"
#include "protocol/procedure.h"
#include "protocol/rule_tables.h"
#include "protocol/send.h"
#include "server/player.h"
#include "server/room.h"
#include "server/server_config.h"

namespace server {

struct ViewInfo {
    protocol::ViewKind kind = protocol::ViewKind::RoomObject;
    std::int32_t roomId = 0;
};

struct World {
    World(netlib::NetServer& server, ServerConfig settings, protocol::RuleTables ruleTables)
        : net(server),
          config(std::move(settings)),
          rules(std::move(ruleTables)),
          coinRate(config.coinRate) {}

    netlib::NetServer& net;
    const ServerConfig config;
    const protocol::RuleTables rules;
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

    template <protocol::ProcedureCall Call>
    void ToLobby(netlib::PlayerId to, const Call& call) {
        protocol::Send(net, to, protocol::kLobbyView, call);
    }
    // A procedure on a room's view to every player of its group but `except` (0: nobody left out).
    template <protocol::ProcedureCall Call>
    void ToGroup(const Room& room, netlib::ViewId view, const Call& call,
                 netlib::PlayerId except = 0) {
        protocol::Send(net, GroupBut(room, except), view, call);
    }

    // Logs a refused request of the player's (within the player's log budget).
    void Refuse(Player& player, std::string_view what);
    // A request no honest client sends (arguments of the wrong types or sizes): counted against
    // the player like a malformed packet.
    void Fault(const Player& player, std::string_view what);

    // A server object of a room, registered under its kind; 0 when it could not be made.
    template <class InitialData>
    netlib::ViewId CreateRoomView(Room& room, protocol::ViewKind kind, const InitialData& data) {
        return CreateRoomView(room, kind, InitialData::kTemplate, protocol::ToValues(data));
    }
    void RemoveRoomView(netlib::ViewId view);

private:
    netlib::ViewId CreateRoomView(Room& room, protocol::ViewKind kind,
                                  std::string_view templateName, netlib::Values data);
};

}  // namespace server
