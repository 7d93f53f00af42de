// Shared ENet set-up for the client and server hosts.
#pragma once

#include <enet/enet.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "netlib/net_client.h"

namespace netlib {

// Initialises ENet once per process; safe to call from several threads.
void EnsureEnet();

// Sets the host limits (packet size, waiting data, peers per address) and installs the datagram
// guard on it.
void ConfigureHost(ENetHost* host, std::size_t peersPerAddress);

// Timeouts for a peer: give up after timeoutMs without an acknowledgement.
void ConfigurePeer(ENetPeer* peer, std::uint32_t timeoutMs);

// Turns ENet's packet throttle off on a connected peer (both ends take the setting): states come
// at a fixed low rate, and the throttle would drop them on the round-trip jitter that the
// server's tick itself causes.
void DisableThrottle(ENetPeer* peer);

// At most one log line a second from one place, whatever the thread; a flood cannot fill the log.
class LogLimiter {
public:
    bool Allow();

private:
    std::atomic<std::int64_t> lastMs_{-1000000};
};

// Counts a datagram that was dropped before ENet handled it, and logs the first one a second.
// `from` is null when the sender is not known.
void NoteDroppedDatagram(std::string_view why, const ENetAddress* from);
// Datagrams dropped so far in this process: refused by the guard, or too large to read.
std::uint64_t RejectedDatagrams();

std::string AddressText(const ENetAddress& address);

// Adds the host's traffic counters to stats.
void AddTraffic(const ENetHost& host, TrafficStats& stats);
// The same, then resets the host's counters, so they never wrap.
void DrainTraffic(ENetHost* host, TrafficStats& stats);

class OutgoingLedger;
// Sends bytes as one packet on a channel, counted in the ledger when there is one; returns false
// (and frees the packet) when ENet refuses.
bool SendPacket(ENetPeer* peer, std::uint8_t channel, const std::vector<std::uint8_t>& bytes,
                OutgoingLedger* ledger);

}  // namespace netlib
