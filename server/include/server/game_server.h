// The game server's answer to the network: routes each procedure to the lobby or the match by
// the view it arrives on.
#pragma once

#include <chrono>

#include "netlib/net_server.h"
#include "server/lobby.h"
#include "server/match.h"
#include "server/world.h"

namespace Server {

class GameServer : public Netlib::NetServerHandler {
public:
    GameServer(Netlib::NetServer& net, ServerConfig config, GameData data);

    Netlib::LoginVerdict OnLogin(const Netlib::LoginRequest& request) override;
    void OnPlayerJoined(Netlib::PlayerId player) override;
    void OnPlayerLeft(Netlib::PlayerId player) override;
    void OnRpc(Netlib::PlayerId sender, const Netlib::RpcMessage& rpc) override;
    void OnState(Netlib::PlayerId sender, const Netlib::StateMessage& state) override;

    // Timed work of one server tick.
    void Tick(std::chrono::steady_clock::time_point now);

    std::size_t RoomCount() const { return world_.rooms.size(); }

private:
    World world_;
    Match match_;
    Lobby lobby_;
};

}  // namespace Server
