/*
 * Moves UDP datagrams between clients and one server in repeated passes: send what is due, expire
 * idle clients, sleep in ppoll until a socket or a due time ends the wait, then read. Both read
 * paths fill the one shared buffer_ and hand datagrams to Schedule, which draws a delay or a drop
 * and copies the survivors into inFlight_, ordered by due time. SendDue later takes them from the
 * front and finds a server-bound datagram's upstream socket again by the client's address.
 */
#include "relay.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "base/check.h"

namespace netsim {

namespace {

// More than any UDP datagram over IPv4 can hold.
constexpr std::size_t kLargestDatagram = 65536;
// Datagrams read from one socket before the others get their turn.
constexpr int kReadsPerTurn = 256;
constexpr std::chrono::milliseconds kLongestIdleCheck{1000};

// Each client's two directions are streams of their own; the client's number picks them.
std::uint64_t StreamOf(std::uint64_t clientNumber, int direction) {
    // Client 3 gets streams 6 and 7, client 4 gets 8 and 9, so no two directions share one.
    return clientNumber * 2 + static_cast<std::uint64_t>(direction);
}

}  // namespace

base::Result<std::unique_ptr<Relay>> Relay::Open(const RelayOptions& options) {
    CHECK(options.idleTimeout > options.link.LongestDelay());
    auto listener = UdpSocket::Bind(options.listen);
    if (!listener) {
        return listener.Failure();
    }
    // Asked of the socket rather than taken from the options, because with port 0 the system picks
    // the port during bind.
    auto listening = listener->LocalEndpoint();
    if (!listening) {
        return listening.Failure();
    }
    return std::unique_ptr<Relay>(
        new Relay(options, std::move(listener).Value(), listening.Value()));
}

Relay::Relay(const RelayOptions& options, UdpSocket listener, Endpoint listening)
    : options_(options),
      listener_(std::move(listener)),
      listening_(listening),
      nextIdleCheck_(Clock::now()),
      buffer_(kLargestDatagram) {}

base::Result<void> Relay::Run(int stopDescriptor) {
    std::vector<pollfd> polled;
    std::vector<std::uint64_t> polledClients;
    while (true) {
        // One instant serves both calls below; with a later one for ExpireIdle, a datagram could
        // come due between them and lose its client before being sent.
        const auto now = Clock::now();
        // Due datagrams go first: an idle client's last ones must leave before its socket closes.
        SendDue(now);
        ExpireIdle(now);

        polled.clear();
        polledClients.clear();
        polled.push_back({stopDescriptor, POLLIN, 0});
        polled.push_back({listener_.Descriptor(), POLLIN, 0});
        for (const auto& [key, client] : clients_) {
            polled.push_back({client.upstream.Descriptor(), POLLIN, 0});
            polledClients.push_back(key);
        }
        // A due time may have passed since SendDue ran; ppoll rejects a negative timeout, so the
        // wait is clamped to zero.
        const auto wait = std::max(Clock::duration::zero(), NextWake() - Clock::now());
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
        // A wait of 1.25 s becomes 1 second and 250,000,000 nanoseconds.
        const timespec timeout{static_cast<time_t>(seconds.count()),
                               static_cast<long>((wait - seconds) / std::chrono::nanoseconds(1))};
        if (ppoll(polled.data(), polled.size(), &timeout, nullptr) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return base::Error{std::string("poll: ") + std::strerror(errno)};
        }
        // Tested against zero, not POLLIN, since a hangup on the descriptor is reported too and
        // also ends the run.
        if (polled[0].revents != 0) {
            return {};
        }
        if (polled[1].revents != 0) {
            ReadFromClients();
        }
        for (std::size_t i = 0; i < polledClients.size(); ++i) {
            // polled[i + 2] belongs to polledClients[i], after the stop descriptor and the
            // listener. Any event counts: a refused send shows up as POLLERR, and unless Receive
            // collects it, ppoll would keep returning at once.
            if (polled[i + 2].revents == 0) {
                continue;
            }
            if (const auto found = clients_.find(polledClients[i]); found != clients_.end()) {
                ReadFromServer(found->second);
            }
        }
    }
}

void Relay::ReadFromClients() {
    for (int i = 0; i < kReadsPerTurn; ++i) {
        auto received = listener_.Receive(buffer_);
        if (!received) {
            std::cerr << "netsim: from clients: " << received.Reason() << '\n';
            return;
        }
        if (!received->has_value()) {
            return;
        }
        const auto now = Clock::now();
        const Received& datagram = **received;
        Client* client = ClientFor(datagram.from, now);
        if (client == nullptr) {
            ++counts_.toServer.unsent;
            // The datagram never reaches the link, so it draws no fate and counts as unsent, not
            // dropped.
            continue;
        }
        // Refreshed even if the link then drops the datagram. Using the same instant as Schedule
        // keeps the due time within the longest delay of lastHeard, which ExpireIdle depends on.
        client->lastHeard = now;
        Schedule(Direction::ToServer, *client, std::span(buffer_).first(datagram.size), now);
    }
}

void Relay::ReadFromServer(Client& client) {
    for (int i = 0; i < kReadsPerTurn; ++i) {
        auto received = client.upstream.Receive(buffer_);
        if (!received) {
            // The server's host refused an earlier datagram: most likely no server listens.
            if (!client.refusalLogged) {
                std::cerr << "netsim: towards the server for client " << client.address.ToString()
                          << ": " << received.Reason() << '\n';
                client.refusalLogged = true;
            }
            // Reporting the error clears it from the socket, so answers queued behind it can still
            // be read; errors use up the turn's reads as well.
            continue;
        }
        if (!received->has_value()) {
            return;
        }
        // lastHeard stays as it is: answers from the server do not keep a client's mapping alive.
        Schedule(Direction::ToClient, client, std::span(buffer_).first((*received)->size),
                 Clock::now());
    }
}

Relay::Client* Relay::ClientFor(const Endpoint& address, Clock::time_point now) {
    if (const auto found = clients_.find(address.Key()); found != clients_.end()) {
        return &found->second;
    }
    auto upstream = UdpSocket::Connect(options_.server);
    if (!upstream) {
        std::cerr << "netsim: no upstream socket for client " << address.ToString() << ": "
                  << upstream.Reason() << '\n';
        return nullptr;
    }
    // Taken after the socket exists, so a failed attempt uses up no number. The count never goes
    // down, so a client that returns after expiring gets a new number and new streams.
    const std::uint64_t number = counts_.clients++;
    const auto port = upstream->LocalEndpoint();
    std::cerr << "netsim: client " << address.ToString() << " relayed from "
              << (port ? port->ToString() : port.Reason()) << '\n';
    Client client{
        .address = address,
        .upstream = std::move(upstream).Value(),
        .toServer = FateSource(options_.link, options_.seed, StreamOf(number, 0)),
        .toClient = FateSource(options_.link, options_.seed, StreamOf(number, 1)),
        .lastHeard = now,
    };
    // Map nodes do not move on insertion, so the pointer holds until ExpireIdle erases the entry.
    return &clients_.emplace(address.Key(), std::move(client)).first->second;
}

void Relay::Schedule(Direction direction, Client& client, std::span<const std::byte> bytes,
                     Clock::time_point now) {
    const bool toServer = direction == Direction::ToServer;
    const auto delay = (toServer ? client.toServer : client.toClient).Next();
    if (!delay) {
        ++(toServer ? counts_.toServer : counts_.toClient).dropped;
        return;
    }
    // The bytes are copied because the next Receive overwrites buffer_. The client is kept as an
    // address, not a pointer, since an answer may still be queued when its client expires. Delays
    // can reorder datagrams: one arriving at 0 ms with a 50 ms delay leaves after one arriving at
    // 10 ms with 20 ms.
    inFlight_.push(InFlight{
        .due = now + *delay,
        .order = arrivals_++,
        .direction = direction,
        .client = client.address,
        .bytes = std::vector<std::byte>(bytes.begin(), bytes.end()),
    });
}

void Relay::SendDue(Clock::time_point now) {
    while (!inFlight_.empty() && inFlight_.top().due <= now) {
        // Refers into the queue, so the pop has to wait until the datagram is sent and counted.
        const InFlight& datagram = inFlight_.top();
        base::Result<void> sent;
        DirectionCounts* counts = nullptr;
        if (datagram.direction == Direction::ToClient) {
            // The listening socket answers, so the client hears the address it sent to.
            sent = listener_.Send(datagram.bytes, datagram.client);
            counts = &counts_.toClient;
        } else {
            const auto found = clients_.find(datagram.client.Key());
            // Idle clients expire only after their last datagram left (see ExpireIdle).
            CHECK(found != clients_.end());
            sent = found->second.upstream.Send(datagram.bytes);
            counts = &counts_.toServer;
        }
        // A failed send is counted and the datagram discarded like a sent one; nothing is retried.
        ++(sent ? counts->relayed : counts->unsent);
        inFlight_.pop();
    }
}

void Relay::ExpireIdle(Clock::time_point now) {
    if (now < nextIdleCheck_) {
        return;
    }
    // A 60 s timeout is checked every 1000 ms, a 2 s timeout every 500 ms, so a mapping can
    // outlive its timeout by about that much.
    nextIdleCheck_ = now + std::min(kLongestIdleCheck, options_.idleTimeout / 4);
    // A client's datagrams are due at most the longest delay after it was last heard, which is
    // less than the idle timeout, so none of them is still in flight here.
    std::erase_if(clients_, [&](const auto& entry) {
        const Client& client = entry.second;
        if (now - client.lastHeard <= options_.idleTimeout) {
            return false;
        }
        std::cerr << "netsim: client " << client.address.ToString() << " idle, mapping closed\n";
        ++counts_.expired;
        return true;
    });
}

Relay::Clock::time_point Relay::NextWake() const {
    return inFlight_.empty() ? nextIdleCheck_ : std::min(nextIdleCheck_, inFlight_.top().due);
}

}  // namespace netsim
