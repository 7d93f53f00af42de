// A room: its settings as created, its members and its match state.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "netlib/net_types.h"
#include "protocol/room_props.h"

namespace server {

struct Gadget {
    netlib::ViewId view = 0;
    std::int32_t kind = 0;
};

struct Room {
    std::int32_t id = 0;
    // As created; the password is kept here and never sent.
    protocol::RoomProps settings;
    // Everyone put into the room, in order of arrival; the room's player count.
    std::vector<netlib::PlayerId> members;
    // Members whose arena is set up and who joined the player group.
    std::vector<netlib::PlayerId> group;
    netlib::ViewId roomView = 0;
    netlib::ViewId chatView = 0;
    std::vector<Gadget> gadgets;
    std::int32_t scoreOne = 0;
    std::int32_t scoreTwo = 0;
    std::chrono::steady_clock::time_point nextGadget;

    bool IsPrivate() const { return !settings.roomPassword.empty(); }
    bool IsBet() const { return settings.roomApostaValue > 0; }
    bool IsFull() const {
        return members.size() >= static_cast<std::size_t>(settings.roomMaxPlayers);
    }
    bool InGroup(netlib::PlayerId player) const;
};

// The room record as the client reads it, as JSON text. A private room carries "P" only as the
// marker "*": the password itself never leaves the server.
std::string RoomRecord(const Room& room);

}  // namespace server
