// A room: its settings as created, its members and its match state.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "netlib/net_types.h"

namespace server {

struct RoomSettings {
    std::string name;
    std::string password;
    std::int32_t map = 0;
    std::int32_t maxPlayers = 0;
    std::string gameMode;
    std::string match;
    std::string characterType;
    bool canFly = false;
    bool gadgets = false;
    bool ignoreAttributes = false;
    bool reverseTransformation = false;
    bool gorvan = false;
    std::int32_t stake = 0;
    std::int32_t diamondType = 0;
    std::string gameType;
};

struct Gadget {
    netlib::ViewId view = 0;
    std::int32_t kind = 0;
};

struct Room {
    std::int32_t id = 0;
    RoomSettings settings;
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

    bool IsPrivate() const { return !settings.password.empty(); }
    bool IsBet() const { return settings.stake > 0; }
    bool IsFull() const { return members.size() >= static_cast<std::size_t>(settings.maxPlayers); }
    bool InGroup(netlib::PlayerId player) const;
};

// The room record as the client reads it. A private room carries "P" only as the marker "*":
// the password itself never leaves the server.
nlohmann::json RoomRecord(const Room& room);

}  // namespace server
