// Connections that ENet has begun but the other side never acknowledged. ENet gives them its
// default peer timeout (some 30 s) before the application can set another, so a burst of them
// would hold the peer table; this frees each one a fixed time after it appeared, and the oldest
// one at once when a new request finds the table full.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <vector>

namespace netlib {

enum class RoomMade { AlreadyFree, ByDisplacing, NoHalfOpenPeer };

class HalfOpenPeers {
public:
    // Frees the slots of peers half-open for longer than limitMs; returns how many.
    std::size_t Expire(ENetHost* host, std::uint32_t nowMs, std::uint32_t limitMs);
    // Frees the slot of the oldest half-open peer when no slot is free.
    RoomMade MakeRoom(ENetHost* host);

private:
    bool StillHalfOpen(const ENetHost* host, std::size_t slot) const;

    struct Seen {
        bool halfOpen = false;
        enet_uint32 connectId = 0;
        std::uint32_t sinceMs = 0;
    };
    // By peer slot; the connection id tells a slot taken again by another request.
    std::vector<Seen> seen_;
};

}  // namespace netlib
