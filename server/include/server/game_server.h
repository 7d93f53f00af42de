// The game server's answer to the network: routes each procedure to the lobby or the match by
// the view it arrives on.
#pragma once

#include <chrono>
#include <optional>

#include "netlib/net_server.h"
#include "server/lobby.h"
#include "server/match.h"
#include "server/world.h"

namespace server {

class GameServer : public netlib::NetServerHandler {
public:
    GameServer(netlib::NetServer& net, ServerConfig config, protocol::RuleTables rules);

    netlib::LoginVerdict OnLogin(const netlib::LoginRequest& request) override;
    void OnPlayerJoined(netlib::PlayerId player) override;
    void OnPlayerLeft(netlib::PlayerId player) override;
    void OnRpc(netlib::PlayerId sender, const netlib::RpcMessage& rpc) override;
    void OnState(netlib::PlayerId sender, const netlib::StateMessage& state) override;

    // Timed work of one server tick.
    void Tick(std::chrono::steady_clock::time_point now);

    std::size_t RoomCount() const { return world_.rooms.size(); }

private:
    World world_;
    // Departed peers leave freed memory in the allocator's arenas; it is handed back to the
    // system once departures have paused for a second.
    std::optional<std::chrono::steady_clock::time_point> returnMemoryAt_;
    Match match_;
    Lobby lobby_;
};

}  // namespace server
