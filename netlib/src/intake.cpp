#include "intake.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>

#include "enet_support.h"

namespace netlib {
namespace {

LogLimiter g_failureLog;

bool Readable(ENetHost* host) {
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    return enet_socket_wait(host->socket, &condition, 0) == 0 &&
           (condition & ENET_SOCKET_WAIT_RECEIVE) != 0;
}

// ENet's service call fails without an errno of its own when the datagram it read was cut to its
// 4096-byte buffer (the datagram is gone from the socket by then); a would-block left over from
// a send it shrugged off means the same. Anything else is a real socket error.
void NoteFailure(int error) {
    if (error == 0 || error == EAGAIN || error == EWOULDBLOCK) {
        NoteDroppedDatagram("larger than 4096 bytes", nullptr);
        return;
    }
    if (g_failureLog.Allow()) {
        spdlog::error("network service failed: {}", std::strerror(error));
    }
}

}  // namespace

bool Intake::Next(ENetEvent& event) {
    while (std::chrono::steady_clock::now() < budgetEnd_) {
        errno = 0;
        const int result = enet_host_service(host_, &event, 0);
        if (result > 0) {
            return true;
        }
        if (result < 0) {
            NoteFailure(errno);
        } else if (!Readable(host_)) {
            end_ = IntakeEnd::Drained;
            return false;
        }
    }
    end_ = IntakeEnd::BudgetSpent;
    return false;
}

}  // namespace netlib
