/*
 * Chooses room settings that the loaded game data supports, turns them into a creation call, and
 * spreads loopback clients over source addresses. PickRoom has to fill the RoomChoice before
 * Creation copies it into the message. The codes already in the RoomChoice act as wishes, and it
 * is left untouched when PickRoom fails.
 */
#include "room_choice.h"

#include <algorithm>
#include <ostream>

#include "protocol/rule_tables.h"

namespace netcli {

bool PickRoom(const std::string& dataDir, int players, RoomChoice& room, std::ostream& err) {
    auto data = protocol::LoadRuleTables(dataDir);
    if (!data) {
        err << "game data: " << data.Reason() << '\n';
        return false;
    }
    const auto& d = data.Value();
    // The first map in data order with enough places wins, not the tightest fit.
    auto map = std::find_if(d.maps.begin(), d.maps.end(),
                            [&](const auto& m) { return m.playerQuantity >= players; });
    if (map == d.maps.end()) {
        err << "no map takes " << players << " players\n";
        return false;
    }
    const auto& codes = d.codes;
    if (codes.gameModes.empty() || codes.matches.empty() || codes.characterTypes.empty() ||
        codes.gameTypes.empty()) {
        err << "the game data lacks rule codes\n";
        return false;
    }
    // Taking front() relies on the check above that none of the four lists is empty.
    auto pick = [](const std::vector<std::string>& list, const std::string& wanted) {
        return protocol::HasCode(list, wanted) ? wanted : list.front();
    };
    room.map = map->id;
    room.maxPlayers = players;
    room.gameMode = pick(codes.gameModes, room.gameMode);
    room.match = pick(codes.matches, room.match);
    room.characterType = pick(codes.characterTypes, room.characterType);
    room.gameType = pick(codes.gameTypes, room.gameType);
    return true;
}

protocol::to_server::CreateRoom Creation(const RoomChoice& room, const std::string& name) {
    protocol::to_server::CreateRoom creation;
    creation.roomName = name;
    creation.roomMap = room.map;
    creation.roomMaxPlayers = room.maxPlayers;
    creation.roomGameMode = room.gameMode;
    creation.roomMatch = room.match;
    creation.roomCharacterType = room.characterType;
    creation.roomCanFly = true;
    creation.roomGameType = room.gameType;
    return creation;
}

std::string LocalAddress(const std::string& host, int index, int perAddress) {
    if (!host.starts_with("127.")) {
        return {};
    }
    const int address = index / perAddress;
    return "127.1." + std::to_string(address / 250) + "." + std::to_string(address % 250 + 1);
}

}  // namespace netcli
