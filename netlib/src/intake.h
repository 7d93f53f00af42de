// Takes what has arrived on a host's socket until the socket is empty or a time budget is spent.
// ENet's own service call reads at most 256 datagrams, and gives up its pass at a datagram too
// large for its buffer; this keeps going through both.
#pragma once

#include <enet/enet.h>

#include <chrono>

namespace netlib {

enum class IntakeEnd { Drained, BudgetSpent };

class Intake {
public:
    Intake(ENetHost* host, std::chrono::steady_clock::time_point budgetEnd)
        : host_(host), budgetEnd_(budgetEnd) {}

    // The next event; false once the socket is empty or the budget is spent (see End).
    bool Next(ENetEvent& event);
    IntakeEnd End() const { return end_; }

private:
    ENetHost* host_;
    std::chrono::steady_clock::time_point budgetEnd_;
    IntakeEnd end_ = IntakeEnd::Drained;
};

}  // namespace netlib
