/*
 * Wraps the ENet calls that set up hosts and peers, send packets and collect traffic totals.
 * ConfigureHost installs Intercept, which sees each received datagram before ENet parses it: the
 * host's hook gets it first, then CheckDatagram, and a refused one is counted and logged at a
 * limited rate. EnsureEnet has to run before other ENet use. The drop counter and its log limiter
 * are shared by the hosts of the process.
 */
#include "enet_support.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <span>

#include "intercept_hook.h"
#include "netlib/datagram_guard.h"
#include "netlib/wire.h"
#include "outgoing_ledger.h"

namespace netlib {
namespace {

std::atomic<std::uint64_t> g_rejected{0};
LogLimiter g_dropLog;

std::string_view VerdictName(DatagramVerdict verdict) {
    switch (verdict) {
        case DatagramVerdict::Accept:
            return "accepted";
        case DatagramVerdict::Truncated:
            return "truncated command";
        case DatagramVerdict::Unsupported:
            return "unsupported command";
        case DatagramVerdict::BadFragment:
            return "unsound fragment";
    }
    return "unknown";
}

int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
    // The hook must come first: a connect challenge starts with 0xFFFF, which has the compressed
    // flag set, so CheckDatagram would refuse it.
    if (InterceptHook* hook = CurrentHook(host); hook != nullptr && hook->Intercept(host)) {
        return 1;
    }
    const auto verdict =
        CheckDatagram(std::span<const std::uint8_t>(host->receivedData, host->receivedDataLength),
                      host->maximumPacketSize);
    if (verdict == DatagramVerdict::Accept) {
        return 0;
    }
    NoteDroppedDatagram(VerdictName(verdict), &host->receivedAddress);
    // 1 tells ENet that the datagram has been dealt with; 0 lets ENet parse it.
    return 1;
}

}  // namespace

bool LogLimiter::Allow() {
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
    auto last = lastMs_.load(std::memory_order_relaxed);
    // When several threads arrive together, the exchange lets one through and the others get
    // false. After a line at 5000 ms the next can pass at 6000 ms.
    return nowMs - last >= 1000 && lastMs_.compare_exchange_strong(last, nowMs);
}

void NoteDroppedDatagram(std::string_view why, const ENetAddress* from) {
    // Counted before the limiter, so the logged total includes drops that got no line of their
    // own.
    const auto total = ++g_rejected;
    if (g_dropLog.Allow()) {
        spdlog::warn("dropped datagram from {}: {} ({} dropped so far)",
                     from != nullptr ? AddressText(*from) : std::string("an unknown sender"), why,
                     total);
    }
}

void EnsureEnet() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) {
            spdlog::critical("ENet could not be initialised");
            std::abort();
        }
        std::atexit(enet_deinitialize);
    });
}

void ConfigureHost(ENetHost* host, std::size_t peersPerAddress) {
    // Intercept passes this limit to CheckDatagram, so it also bounds the fragments accepted.
    host->maximumPacketSize = kMaxPacketBytes;
    host->maximumWaitingData = kMaxWaitingBytesPerPeer;
    host->duplicatePeers = peersPerAddress;
    host->intercept = Intercept;
}

void ConfigurePeer(ENetPeer* peer, std::uint32_t timeoutMs) {
    // The 0 selects ENet's default retry limit. A timeout of 10000 ms gives a minimum of 6000 and
    // a maximum of 10000.
    enet_peer_timeout(peer, 0, timeoutMs * 3 / 5, timeoutMs);
}

// With a deceleration of 0, ENet does not lower its send rate for unreliable packets when round
// trips get slower.
void DisableThrottle(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

std::uint64_t RejectedDatagrams() {
    return g_rejected.load();
}

std::string AddressText(const ENetAddress& address) {
    char ip[64] = {};
    if (enet_address_get_host_ip(&address, ip, sizeof ip) != 0) {
        return "?";
    }
    return std::string(ip) + ":" + std::to_string(address.port);
}

// Adds the host's running totals, so calling it twice without a reset counts the same traffic
// twice.
void AddTraffic(const ENetHost& host, TrafficStats& stats) {
    stats.bytesSent += host.totalSentData;
    stats.bytesReceived += host.totalReceivedData;
    stats.packetsSent += host.totalSentPackets;
    stats.packetsReceived += host.totalReceivedPackets;
}

void DrainTraffic(ENetHost* host, TrafficStats& stats) {
    AddTraffic(*host, stats);
    // Zeroed so that the next drain adds just the traffic since this one.
    host->totalSentData = 0;
    host->totalReceivedData = 0;
    host->totalSentPackets = 0;
    host->totalReceivedPackets = 0;
}

bool SendPacket(ENetPeer* peer, std::uint8_t channel, const std::vector<std::uint8_t>& bytes,
                OutgoingLedger* ledger) {
    const enet_uint32 flags = channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    // ENet copies the bytes, so the caller may reuse its buffer at once.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet == nullptr) {
        return false;
    }
    if (ledger != nullptr) {
        ledger->Track(packet);
    }
    // ENet owns the packet once the send succeeds. After a failure it is still ours and would leak
    // if not destroyed.
    if (enet_peer_send(peer, channel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

}  // namespace netlib
