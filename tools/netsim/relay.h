// The relay: datagrams from each client go out through an upstream socket of that client's own
// to the server, answers come back the same way, and each direction of each client passes
// through its own simulated link. One thread, one poll loop, woken by sockets and due times.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <span>
#include <vector>

#include "base/result.h"
#include "impairment.h"
#include "udp_socket.h"

namespace netsim {

struct RelayOptions {
    Endpoint listen;
    Endpoint server;
    // Both directions get the same impairment and draw from their own streams.
    Impairment link;
    std::uint64_t seed = 1;
    // A client that sent nothing for this long loses its upstream socket; must be longer than
    // the link's longest delay.
    std::chrono::milliseconds idleTimeout{60'000};
};

struct DirectionCounts {
    std::uint64_t relayed = 0;
    // Lost on purpose, by the simulated link.
    std::uint64_t dropped = 0;
    // Lost by a socket error on the way out.
    std::uint64_t unsent = 0;
};

struct RelayCounts {
    DirectionCounts toServer;
    DirectionCounts toClient;
    std::uint64_t clients = 0;
    std::uint64_t expired = 0;
};

class Relay {
public:
    static base::Result<std::unique_ptr<Relay>> Open(const RelayOptions& options);

    Endpoint Listening() const { return listening_; }

    // Relays until `stopDescriptor` turns readable (a signalfd, a pipe); datagrams still on
    // their way are dropped then, uncounted.
    base::Result<void> Run(int stopDescriptor);

    const RelayCounts& Counts() const { return counts_; }

private:
    using Clock = std::chrono::steady_clock;
    enum class Direction { ToServer, ToClient };

    struct Client {
        Endpoint address;
        UdpSocket upstream;
        FateSource toServer;
        FateSource toClient;
        Clock::time_point lastHeard;
        // A refusal is logged once per client, not once per datagram.
        bool refusalLogged = false;
    };
    struct InFlight {
        Clock::time_point due;
        // Arrival order, so that datagrams due at the same time leave in the order they came.
        std::uint64_t order = 0;
        Direction direction = Direction::ToServer;
        Endpoint client;
        std::vector<std::byte> bytes;

        bool operator>(const InFlight& other) const {
            return due != other.due ? due > other.due : order > other.order;
        }
    };

    Relay(const RelayOptions& options, UdpSocket listener, Endpoint listening);

    void ReadFromClients();
    void ReadFromServer(Client& client);
    Client* ClientFor(const Endpoint& address, Clock::time_point now);
    void Schedule(Direction direction, Client& client, std::span<const std::byte> bytes,
                  Clock::time_point now);
    void SendDue(Clock::time_point now);
    void ExpireIdle(Clock::time_point now);
    // When the next datagram is due or the next idle check comes.
    Clock::time_point NextWake() const;

    RelayOptions options_;
    UdpSocket listener_;
    Endpoint listening_;
    // By the client address's key.
    std::map<std::uint64_t, Client> clients_;
    std::priority_queue<InFlight, std::vector<InFlight>, std::greater<>> inFlight_;
    std::uint64_t arrivals_ = 0;
    Clock::time_point nextIdleCheck_;
    RelayCounts counts_;
    std::vector<std::byte> buffer_;
};

}  // namespace netsim
