// The flood mode: probes of the server's limits on respawns, deaths and kill credit, with the
// figures that show what it held.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "room_choice.h"

namespace netcli {

enum class FloodKind {
    // One player sends respawn and death pairs with the largest fighter descriptions while the
    // other members of its room stop reading.
    Respawn,
    // A victim sends respawn and death pairs that credit its kills to another player of a team
    // room.
    Farm,
};

struct FloodOptions {
    FloodKind kind = FloodKind::Respawn;
    std::string host = "127.0.0.1";
    std::uint16_t port = 7777;
    std::string password;
    // Respawn: the silent members of the room.
    int members = 8;
    // Pairs per second, and how many at most.
    double rate = 1000;
    int pairs = 5000;
    // The announcement's size in bytes (the server's limit is 8192 by default).
    int descriptionBytes = 8000;
    // When set, the server's resident memory is read from /proc.
    int serverPid = 0;
    RoomChoice room;
};

// Prints the figures; returns 0 when the run could be made (whatever the server did).
int RunFlood(const FloodOptions& options, std::ostream& out);

}  // namespace netcli
