/*
 * Keeps a record for each peer slot of the host and resets connections that stay unacknowledged,
 * either by age or to make room. Expire is the part that fills the records, so it has to run
 * regularly; MakeRoom picks among slots already recorded, and a request that arrived since the
 * last Expire is not displaced.
 */
#include "half_open.h"

namespace netlib {

std::size_t HalfOpenPeers::Expire(ENetHost* host, std::uint32_t nowMs, std::uint32_t limitMs) {
    seen_.resize(host->peerCount);
    std::size_t freed = 0;
    for (std::size_t i = 0; i < host->peerCount; ++i) {
        ENetPeer& peer = host->peers[i];
        Seen& seen = seen_[i];
        if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
            seen.halfOpen = false;
            continue;
        }
        if (!seen.halfOpen || seen.connectId != peer.connectID) {
            // The age runs from the first pass that saw this connection id; a new id in the same
            // slot starts again from zero.
            seen = {true, peer.connectID, nowMs};
        } else if (nowMs - seen.sinceMs > limitMs) {
            // No event was ever reported for it, so a reset leaves nothing to tell anyone.
            enet_peer_reset(&peer);
            seen.halfOpen = false;
            ++freed;
        }
    }
    return freed;
}

bool HalfOpenPeers::StillHalfOpen(const ENetHost* host, std::size_t slot) const {
    const ENetPeer& peer = host->peers[slot];
    return slot < seen_.size() && seen_[slot].halfOpen &&
           peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT &&
           peer.connectID == seen_[slot].connectId;
}

RoomMade HalfOpenPeers::MakeRoom(ENetHost* host) {
    std::size_t oldest = host->peerCount;
    for (std::size_t i = 0; i < host->peerCount; ++i) {
        if (host->peers[i].state == ENET_PEER_STATE_DISCONNECTED) {
            return RoomMade::AlreadyFree;
        }
        // The signed difference keeps the order across a wrap of the millisecond clock: a slot
        // seen at 4294967290 against one seen at 10 gives -16, so it counts as older.
        if (StillHalfOpen(host, i) &&
            (oldest == host->peerCount ||
             static_cast<std::int32_t>(seen_[i].sinceMs - seen_[oldest].sinceMs) < 0)) {
            oldest = i;
        }
    }
    if (oldest == host->peerCount) {
        return RoomMade::NoHalfOpenPeer;
    }
    enet_peer_reset(&host->peers[oldest]);
    seen_[oldest].halfOpen = false;
    return RoomMade::ByDisplacing;
}

}  // namespace netlib
