// What happens inside a room: the player group, fighters, deaths and kill lines, chat, gadgets,
// fighter procedures and state streams.
#pragma once

#include <chrono>

#include "netlib/wire.h"
#include "protocol/match_calls.h"
#include "protocol/procedure_table.h"
#include "server/lives.h"
#include "server/world.h"

namespace server {

class Match {
public:
    explicit Match(World& world);

    // Creates a room's own objects (room object, chat object); nobody sees them until they join
    // the group.
    void OpenRoom(Room& room);
    // Takes the player out of its room: fighter removed, views hidden, "#1" to the group; an
    // empty room goes unless the configuration keeps it.
    void LeaveRoom(Player& player);

    void JoinGroup(Player& player);
    // A procedure on one of the room's objects, of the given kind.
    void OnProcedure(Player& player, Room& room, protocol::ViewKind kind,
                     const netlib::RpcMessage& rpc);
    void OnState(Player& player, const netlib::StateMessage& state);

    // Spawns gadgets that are due and carries out respawns and deaths that waited.
    void Tick(std::chrono::steady_clock::time_point now);

private:
    void PickUpGadget(Player& player, Room& room, netlib::ViewId view);
    void Flip(Player& player, Room& room, const protocol::to_server::Flip& call);
    // A chat line comes back to the whole group, the sender included, as `Line`.
    template <class Line>
    void Chat(Player& player, Room& room, netlib::ViewId view, const std::string& text);
    void CloseRoom(Room& room);
    void SpawnGadget(Room& room);

    World& world_;
    Lives lives_;
    // The view a procedure arrived on is the last argument of every handler.
    protocol::ProcedureTable<protocol::Direction::ToServer, Player&, Room&, netlib::ViewId>
        procedures_;
};

}  // namespace server
