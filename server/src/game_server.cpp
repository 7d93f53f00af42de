/*
 * Receives the network's callbacks and the server tick and passes them on: logins, arrivals and
 * departures to the lobby, state streams and timed work to the match, procedures to either. A
 * sender without a player record, such as one accepted with another protocol version, is ignored.
 */
#include "server/game_server.h"

#include <malloc.h>
#include <spdlog/spdlog.h>

#include "protocol/names.h"

namespace server {

// match_ and lobby_ are given references to world_, so it must be built first; the order of the
// member declarations decides that.
GameServer::GameServer(netlib::NetServer& net, ServerConfig config, protocol::RuleTables rules)
    : world_(net, std::move(config), std::move(rules)), match_(world_), lobby_(world_, match_) {}

netlib::LoginVerdict GameServer::OnLogin(const netlib::LoginRequest& request) {
    return lobby_.CheckLogin(request);
}

void GameServer::OnPlayerJoined(netlib::PlayerId player) {
    lobby_.Arrive(player);
}

void GameServer::OnPlayerLeft(netlib::PlayerId player) {
    lobby_.Depart(player);
    // Each departure moves the time on: peers leaving at 0.0 s and 0.6 s cause one trim, at the
    // first tick from 1.6 s.
    returnMemoryAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
}

void GameServer::OnRpc(netlib::PlayerId sender, const netlib::RpcMessage& rpc) {
    Player* player = world_.FindPlayer(sender);
    if (player == nullptr) {
        return;
    }
    if (rpc.view == protocol::kLobbyView) {
        lobby_.OnProcedure(*player, rpc);
        return;
    }
    auto view = world_.views.find(rpc.view);
    Room* room = world_.RoomOf(*player);
    // Views of another room, or of this room before joining its group, are not the player's.
    if (view == world_.views.end() || room == nullptr || view->second.roomId != room->id ||
        !player->inGroup) {
        spdlog::debug("player {}: '{}' on view {} outside its room ignored", sender, rpc.name,
                      rpc.view);
        return;
    }
    match_.OnProcedure(*player, *room, view->second.kind, rpc);
}

void GameServer::OnState(netlib::PlayerId sender, const netlib::StateMessage& state) {
    if (Player* player = world_.FindPlayer(sender)) {
        match_.OnState(*player, state);
    }
}

void GameServer::Tick(std::chrono::steady_clock::time_point now) {
    match_.Tick(now);
    if (returnMemoryAt_ && now >= *returnMemoryAt_) {
        returnMemoryAt_.reset();
        malloc_trim(0);
    }
}

}  // namespace server
