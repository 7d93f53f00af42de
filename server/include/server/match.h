// What happens inside a room: the player group, fighters, deaths and kill lines, chat, gadgets,
// fighter procedures and state streams.
#pragma once

#include <chrono>

#include "netlib/wire.h"
#include "server/world.h"

namespace server {

class Match {
public:
    explicit Match(World& world) : world_(world) {}

    // Creates a room's own objects (room object, chat object); nobody sees them until they join
    // the group.
    void OpenRoom(Room& room);
    // Takes the player out of its room: fighter removed, views hidden, "#1" to the group; an
    // empty room goes unless the configuration keeps it.
    void LeaveRoom(Player& player);

    void JoinGroup(Player& player);
    // Procedures on the room object, the chat object, a gadget or a fighter.
    void OnRoomProcedure(Player& player, Room& room, const netlib::RpcMessage& rpc);
    void OnChatProcedure(Player& player, Room& room, const netlib::RpcMessage& rpc);
    void OnGadgetProcedure(Player& player, Room& room, const netlib::RpcMessage& rpc);
    void OnFighterProcedure(Player& player, Room& room, const netlib::RpcMessage& rpc);
    void OnState(Player& player, const netlib::StateMessage& state);

    // Spawns gadgets that are due.
    void Tick(std::chrono::steady_clock::time_point now);

private:
    void Respawn(Player& player, Room& room, const netlib::Values& args);
    void Death(Player& player, Room& room, const netlib::Values& args);
    void Chat(Player& player, Room& room, netlib::ViewId view, std::string_view procedure,
              const netlib::Values& args);
    void CloseRoom(Room& room);
    void SpawnGadget(Room& room);

    World& world_;
};

}  // namespace server
