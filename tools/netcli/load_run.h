// The load mode: many protocol-level clients in many rooms that stream states and call
// procedures like players, and the measurement of what the server delivers.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "room_choice.h"

namespace netcli {

struct LoadOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 7777;
    std::string password;
    int clients = 1000;
    int rooms = 100;
    double rate = 20;
    double seconds = 10;
    int threads = 8;
    // Loopback runs send from 127.1.x.y, this many clients per address, to stay within the
    // server's connections-per-address limit.
    int peersPerAddress = 4;
    // When set, the server's CPU time over the measured window is read from /proc.
    int serverPid = 0;
    // Time allowed for every client to connect, enter its room and spawn its fighter.
    double setupSeconds = 30;

    // The rooms the clients create (valid in the server's data); RunLoad sets their size.
    RoomChoice room;
};

// Prints the measured figures; returns 0 when every client streamed and nothing failed.
int RunLoad(const LoadOptions& options, std::ostream& out);

}  // namespace netcli
