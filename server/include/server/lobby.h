// The lobby procedures: login values, room lists, creating and entering rooms, leaving a match,
// coin rate, nickname and the lobby chat.
#pragma once

#include "netlib/net_server.h"
#include "server/match.h"
#include "server/world.h"

namespace server {

class Lobby {
public:
    Lobby(World& world, Match& match) : world_(world), match_(match) {}

    // Checks the login values (version, nickname, userP, tag, colour) and fills the player from
    // them. A wrong version is accepted here and answered "FailedVersion" on arrival.
    netlib::LoginVerdict CheckLogin(const netlib::LoginRequest& request);
    void Arrive(netlib::PlayerId id);
    void Depart(netlib::PlayerId id);

    void OnProcedure(Player& player, const netlib::RpcMessage& rpc);

private:
    void SendRoomList(Player& player, std::string_view kind);
    void CreateRoom(Player& player, const netlib::Values& args);
    void ConnectRoom(Player& player, const netlib::Values& args);
    void ConnectRandomRoom(Player& player);
    void PutInRoom(Player& player, Room& room);
    void Abandon(Player& player);
    void SetCoinRate(Player& player, const netlib::Values& args);
    void ChangeNickname(Player& player, const netlib::Values& args);
    void ServerMessage(Player& player, const netlib::Values& args);
    void RefuseRoom(Player& player, std::string_view code);

    World& world_;
    Match& match_;
    std::vector<netlib::PlayerId> wrongVersion_;
};

}  // namespace server
