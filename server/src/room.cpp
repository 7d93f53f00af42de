/*
 * Tells whether a player is in a room's group, and writes a room's settings and current numbers as
 * one JSON text.
 */
#include "server/room.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace server {

bool Room::InGroup(netlib::PlayerId player) const {
    return std::find(group.begin(), group.end(), player) != group.end();
}

std::string RoomRecord(const Room& room) {
    protocol::RoomProps record = room.settings;
    record.groupID = room.id;
    record.roomCurrentPlayers = static_cast<std::int32_t>(room.members.size());
    // One star stands in for the password, whatever its length; an open room gives an empty
    // string.
    record.roomPassword = std::string(room.IsPrivate() ? 1 : 0, '*');
    return protocol::RoomPropsToJson(record).dump();
}

}  // namespace server
