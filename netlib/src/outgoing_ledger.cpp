/*
 * Counts a peer's packets in with Track and out through ENet's free callback. Whichever comes
 * last, the owner letting go or the final packet being freed, deletes the ledger.
 */
#include "outgoing_ledger.h"

#include "base/check.h"

namespace netlib {

void OutgoingLedger::Closer::operator()(OutgoingLedger* ledger) const {
    ledger->ownerDone_ = true;
    ledger->DeleteIfDone();
}

OutgoingLedger::Handle OutgoingLedger::Open() {
    return Handle(new OutgoingLedger());
}

void OutgoingLedger::Track(ENetPacket* packet) {
    CHECK(packet->freeCallback == nullptr);
    packet->userData = this;
    packet->freeCallback = Released;
    bytes_ += packet->dataLength;
    ++packets_;
}

void ENET_CALLBACK OutgoingLedger::Released(ENetPacket* packet) {
    auto* ledger = static_cast<OutgoingLedger*>(packet->userData);
    CHECK(ledger->packets_ > 0 && ledger->bytes_ >= packet->dataLength);
    ledger->bytes_ -= packet->dataLength;
    --ledger->packets_;
    ledger->DeleteIfDone();
}

void OutgoingLedger::DeleteIfDone() {
    if (ownerDone_ && packets_ == 0) {
        // Nothing may touch the ledger after this, so both callers make DeleteIfDone their last
        // step.
        delete this;
    }
}

}  // namespace netlib
