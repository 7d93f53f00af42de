// IPv4 endpoints and a non-blocking UDP socket that closes itself, for the relay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace netsim {

struct Endpoint {
    // Both in host byte order.
    std::uint32_t address = 0;
    std::uint16_t port = 0;

    std::uint64_t Key() const { return (std::uint64_t{address} << 16) | port; }
    std::string ToString() const;
    bool operator==(const Endpoint&) const = default;
};

// "HOST:PORT"; the host is a dotted address or a name with an IPv4 address.
base::Result<Endpoint> ParseHostPort(std::string_view text);
base::Result<Endpoint> ResolveHost(const std::string& host, std::uint16_t port);

struct Received {
    std::size_t size = 0;
    Endpoint from;
};

class UdpSocket {
public:
    // A socket bound to `local` (port 0: any free one).
    static base::Result<UdpSocket> Bind(const Endpoint& local);
    // A socket on a free port that only sends to and hears from `remote`.
    static base::Result<UdpSocket> Connect(const Endpoint& remote);

    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    ~UdpSocket();

    int Descriptor() const { return fd_; }
    base::Result<Endpoint> LocalEndpoint() const;

    // The next waiting datagram, nothing when none waits, or the socket's error (as a refusal
    // the peer's host reported for an earlier send).
    base::Result<std::optional<Received>> Receive(std::span<std::byte> buffer);
    // To the connected peer when `to` is empty.
    base::Result<void> Send(std::span<const std::byte> bytes,
                            const std::optional<Endpoint>& to = std::nullopt);

private:
    explicit UdpSocket(int fd) : fd_(fd) {}

    int fd_ = -1;
};

}  // namespace netsim
