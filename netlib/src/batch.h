// Messages waiting to leave for one peer on one channel, sent together as few packets as fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "enet_support.h"
#include "netlib/wire.h"
#include "outgoing_ledger.h"

namespace netlib {

class Batch {
public:
    // limit: the most bytes one packet of this batch carries (a single larger message still goes
    // alone in its own packet).
    Batch(std::uint8_t channel, std::size_t limit) : channel_(channel), limit_(limit) {}

    bool Add(const Message& message) {
        scratch_.clear();
        if (!Encode(message, scratch_)) {
            return false;
        }
        AddEncoded(scratch_);
        return true;
    }

    void AddEncoded(std::span<const std::uint8_t> bytes) {
        if (!pending_.empty() && pending_.size() + bytes.size() > limit_) {
            full_.push_back(std::move(pending_));
            pending_.clear();
        }
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
        bytes_ += bytes.size();
    }

    bool Empty() const { return bytes_ == 0; }
    std::size_t Bytes() const { return bytes_; }

    // Hands every waiting packet to ENet, counted in the ledger when there is one; false when
    // ENet refused one (the peer is over its limits and should be dropped).
    bool Ship(ENetPeer* peer, OutgoingLedger* ledger) {
        bool ok = true;
        for (const auto& packet : full_) {
            ok = SendPacket(peer, channel_, packet, ledger) && ok;
        }
        if (!pending_.empty()) {
            ok = SendPacket(peer, channel_, pending_, ledger) && ok;
        }
        Clear();
        return ok;
    }

    void Clear() {
        pending_.clear();
        full_.clear();
        bytes_ = 0;
    }

private:
    std::uint8_t channel_;
    std::size_t limit_;
    std::vector<std::uint8_t> pending_;
    std::vector<std::vector<std::uint8_t>> full_;
    std::vector<std::uint8_t> scratch_;
    std::size_t bytes_ = 0;
};

// Reliable packets may be fragmented by ENet; state packets stay within one datagram so a lost
// fragment never costs a whole batch.
inline constexpr std::size_t kReliableBatchBytes = std::size_t{16} * 1024;
inline constexpr std::size_t kStateBatchBytes = 1200;

}  // namespace netlib
