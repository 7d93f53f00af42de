// The lobby procedures: login values, room lists, creating and entering rooms, leaving a match,
// coin rate, nickname and the lobby chat.
#pragma once

#include "netlib/net_server.h"
#include "protocol/lobby_calls.h"
#include "protocol/procedure_table.h"
#include "server/match.h"
#include "server/world.h"

namespace server {

class Lobby {
public:
    Lobby(World& world, Match& match);

    // Checks the login values (version, nickname, userP, tag, colour) and fills the player from
    // them. A wrong version is accepted here and answered "FailedVersion" on arrival.
    netlib::LoginVerdict CheckLogin(const netlib::LoginRequest& request);
    void Arrive(netlib::PlayerId id);
    void Depart(netlib::PlayerId id);

    // A procedure on the lobby view.
    void OnProcedure(Player& player, const netlib::RpcMessage& rpc);

private:
    enum class ListKind { Open, Private, Bet };

    void SendRoomList(Player& player, ListKind kind);
    void CreateRoom(Player& player, const protocol::to_server::CreateRoom& call);
    void ConnectRoom(Player& player, const protocol::to_server::ConnectRoom& call);
    void ConnectRandomRoom(Player& player);
    void PutInRoom(Player& player, Room& room);
    void Abandon(Player& player);
    void SetCoinRate(Player& player, const protocol::to_server::SetCoinRate& call);
    void ChangeNickname(Player& player, const protocol::to_server::ChangeNickname& call);
    void ServerMessage(Player& player, const protocol::to_server::ServerMessage& call);
    void RefuseRoom(Player& player, std::string_view code);

    World& world_;
    Match& match_;
    protocol::ProcedureTable<protocol::Direction::ToServer, Player&> procedures_;
    std::vector<netlib::PlayerId> wrongVersion_;
};

}  // namespace server
