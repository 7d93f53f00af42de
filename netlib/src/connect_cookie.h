// The cookie exchange in front of ENet's connection handshake. A request from the address A:P
// must carry Cookie(A, P) in its data; one that does not is answered with a challenge datagram
// carrying it, and the server keeps nothing. A flood of requests from forged addresses so costs a
// small datagram each and never takes a peer slot; only a sender that can read the answers at its
// address gets a half-open connection, and those are few per address and expire quickly.
#pragma once

#include <enet/enet.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include "half_open.h"
#include "intercept_hook.h"

namespace netlib {

// What the gate reads of an ENet connection request: a datagram addressed to no peer whose first
// command is a connect. The connection id stays in the byte order ENet keeps it in, as it is
// echoed back untouched.
struct ConnectRequest {
    enet_uint32 connectId = 0;
    std::uint32_t data = 0;
};
std::optional<ConnectRequest> ReadConnectRequest(std::span<const std::uint8_t> datagram);

struct ConnectGateCounts {
    std::uint64_t challenged = 0;
    std::uint64_t admitted = 0;
    // Requests with a good cookie from an address over its connection limit.
    std::uint64_t limited = 0;
    // Half-open connections dropped to make room for an admitted request.
    std::uint64_t displaced = 0;
};

// The server side: answers requests without a cookie, admits those with one within a limit of
// connections per address and window, and makes room for them in a table full of half-open
// connections.
class ConnectGate final : public InterceptHook {
public:
    ConnectGate(int connectsPerAddress, std::uint32_t windowMs, HalfOpenPeers& halfOpen);

    bool Intercept(ENetHost* host) override;
    ConnectGateCounts TakeCounts();

private:
    std::uint32_t Cookie(const ENetAddress& address, std::uint32_t epoch) const;
    bool WithinLimit(enet_uint32 addressHost, std::uint32_t nowMs);
    void Answer(ENetHost* host, enet_uint32 connectId, std::uint32_t cookie);

    struct Window {
        std::uint32_t startMs = 0;
        int connects = 0;
    };

    std::array<unsigned char, 16> key_{};
    int connectsPerAddress_;
    std::uint32_t windowMs_;
    HalfOpenPeers& halfOpen_;
    std::unordered_map<enet_uint32, Window> windows_;
    std::uint32_t lastSweepMs_ = 0;
    ConnectGateCounts counts_;
};

// The client side: takes the cookie out of a challenge that answers its own pending request.
class ChallengeCatcher final : public InterceptHook {
public:
    void Expect(const ENetAddress& server, enet_uint32 connectId);
    bool Intercept(ENetHost* host) override;
    // The cookie caught since the last call, if any.
    std::optional<std::uint32_t> Take();

private:
    ENetAddress server_{};
    enet_uint32 connectId_ = 0;
    std::optional<std::uint32_t> caught_;
};

}  // namespace netlib
