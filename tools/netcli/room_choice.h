// The rooms the load and flood modes create: settings that the server's data accepts, and the
// local address each client sends from.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "protocol/lobby_calls.h"

namespace netcli {

struct RoomChoice {
    std::int32_t map = 0;
    std::int32_t maxPlayers = 10;
    std::string gameMode = "O";
    std::string match = "DM";
    std::string characterType;
    std::string gameType;
};

// Picks a map that holds `players` and codes the data knows (the wanted ones when it has them).
// False, with the reason written to err, when the data cannot be read or holds no such room.
bool PickRoom(const std::string& dataDir, int players, RoomChoice& room, std::ostream& err);

// The creation of such a room, open and with flying allowed.
protocol::to_server::CreateRoom Creation(const RoomChoice& room, const std::string& name);

// On loopback, clients send from 127.1.x.y, `perAddress` each, to stay within the server's
// connections-per-address limit; elsewhere the system chooses (empty).
std::string LocalAddress(const std::string& host, int index, int perAddress);

}  // namespace netcli
