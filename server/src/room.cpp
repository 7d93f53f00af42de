#include "server/room.h"

#include <algorithm>

namespace server {

bool Room::InGroup(netlib::PlayerId player) const {
    return std::find(group.begin(), group.end(), player) != group.end();
}

nlohmann::json RoomRecord(const Room& room) {
    const RoomSettings& s = room.settings;
    nlohmann::json record = {
        {"N", s.name},
        {"GM", s.gameMode},
        {"MT", s.match},
        {"CT", s.characterType},
        {"M", s.map},
        {"ID", room.id},
        {"MP", s.maxPlayers},
        {"CP", static_cast<std::int32_t>(room.members.size())},
        {"CF", s.canFly},
        {"G", s.gadgets},
        {"O", s.gorvan},
        {"GT", s.gameType},
        {"V", s.stake},
        {"DT", s.diamondType},
        {"IA", s.ignoreAttributes},
        {"R", s.reverseTransformation},
    };
    if (room.IsPrivate()) {
        record["P"] = "*";
    }
    return record;
}

}  // namespace server
