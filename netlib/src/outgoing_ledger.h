// The bytes ENet still holds for one peer: packets queued to go, and reliable ones sent but not
// yet acknowledged. A peer that stops reading makes this grow; the server reads it to drop such a
// peer instead of buffering for it. ENet frees packets on its own schedule (after an
// acknowledgement, a reset, or with the host), possibly after the peer's owner is gone, so the
// ledger lives until both are done with it.
#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <memory>

namespace netlib {

class OutgoingLedger {
public:
    // The owner's handle; releasing it leaves the ledger to the packets still out.
    struct Closer {
        void operator()(OutgoingLedger* ledger) const;
    };
    using Handle = std::unique_ptr<OutgoingLedger, Closer>;
    static Handle Open();

    // Counts the packet until ENet frees it. Call before handing it to ENet.
    void Track(ENetPacket* packet);
    std::size_t Bytes() const { return bytes_; }

private:
    OutgoingLedger() = default;
    static void ENET_CALLBACK Released(ENetPacket* packet);
    void DeleteIfDone();

    std::size_t bytes_ = 0;
    std::size_t packets_ = 0;
    bool ownerDone_ = false;
};

}  // namespace netlib
