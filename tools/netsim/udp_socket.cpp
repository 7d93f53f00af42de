/*
 * Wraps IPv4 UDP sockets in an owning type and converts between host-order Endpoints and the
 * system's network-order addresses. Bind and Connect both start from a non-blocking descriptor,
 * which lets Receive report an empty queue instead of waiting. System call failures come back as
 * results carrying the errno text, while host lookups use the resolver's own messages.
 */
#include "udp_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

namespace netsim {

namespace {

sockaddr_in ToSockaddr(const Endpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

Endpoint FromSockaddr(const sockaddr_in& address) {
    return Endpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// Reads errno, so it belongs right after the call that failed.
base::Error SystemError(std::string_view what) {
    return base::Error{std::string(what) + ": " + std::strerror(errno)};
}

base::Result<int> OpenSocket() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return SystemError("socket");
    }
    return fd;
}

}  // namespace

std::string Endpoint::ToString() const {
    in_addr raw{htonl(address)};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &raw, text, sizeof text);
    return std::string(text) + ":" + std::to_string(port);
}

base::Result<Endpoint> ResolveHost(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    // Limiting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (const int status = getaddrinfo(host.c_str(), nullptr, &hints, &found); status != 0) {
        return base::Error{"cannot resolve '" + host + "': " + gai_strerror(status)};
    }
    // Takes the first address found, copied out before the list is freed. No service was asked
    // for, so the port is filled in afterwards.
    Endpoint endpoint = FromSockaddr(*reinterpret_cast<const sockaddr_in*>(found->ai_addr));
    freeaddrinfo(found);
    endpoint.port = port;
    return endpoint;
}

base::Result<Endpoint> ParseHostPort(std::string_view text) {
    // Splits at the last colon; one at position 0 would leave an empty host.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return base::Error{"'" + std::string(text) + "' is not HOST:PORT"};
    }
    const std::string_view portText = text.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first non-digit without an error, so "80x" is caught by the end
    // check. "70000" fits an unsigned and is caught by the range check, before the cast could cut
    // it to 4464.
    if (error != std::errc{} || end != portText.data() + portText.size() || port == 0 ||
        port > 65535) {
        return base::Error{"'" + std::string(portText) + "' is not a port (1 to 65535)"};
    }
    return ResolveHost(std::string(text.substr(0, colon)), static_cast<std::uint16_t>(port));
}

base::Result<UdpSocket> UdpSocket::Bind(const Endpoint& local) {
    auto fd = OpenSocket();
    if (!fd) {
        return fd.Failure();
    }
    // Owns the descriptor from here on, so the failure return below closes it.
    UdpSocket socket(fd.Value());
    const sockaddr_in address = ToSockaddr(local);
    if (bind(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return SystemError("cannot bind " + local.ToString());
    }
    return socket;
}

base::Result<UdpSocket> UdpSocket::Connect(const Endpoint& remote) {
    auto fd = OpenSocket();
    if (!fd) {
        return fd.Failure();
    }
    UdpSocket socket(fd.Value());
    const sockaddr_in address = ToSockaddr(remote);
    // Connecting a UDP socket sends nothing; it fixes the peer and picks a local port. An absent
    // server therefore shows up later, as an error from Receive or Send.
    if (connect(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return SystemError("cannot address " + remote.ToString());
    }
    return socket;
}

// Leaves -1 behind, which the destructor skips, so the descriptor is closed once.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    // Without this test, moving a socket onto itself would close the descriptor it keeps.
    if (this != &other) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

UdpSocket::~UdpSocket() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

base::Result<Endpoint> UdpSocket::LocalEndpoint() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return SystemError("getsockname");
    }
    return FromSockaddr(address);
}

base::Result<std::optional<Received>> UdpSocket::Receive(std::span<std::byte> buffer) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const ssize_t size = recvfrom(fd_, buffer.data(), buffer.size(), 0,
                                  reinterpret_cast<sockaddr*>(&address), &length);
    // Zero is a valid size, an empty datagram, not an end of stream. A datagram longer than the
    // buffer would lose its tail unnoticed, so callers must pass one large enough.
    if (size < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A success holding nothing, so callers can tell an empty queue from a socket error.
            return std::optional<Received>{};
        }
        return SystemError("receive");
    }
    return std::optional<Received>{Received{static_cast<std::size_t>(size), FromSockaddr(address)}};
}

base::Result<void> UdpSocket::Send(std::span<const std::byte> bytes,
                                   const std::optional<Endpoint>& to) {
    ssize_t sent = 0;
    if (to) {
        const sockaddr_in address = ToSockaddr(*to);
        sent = sendto(fd_, bytes.data(), bytes.size(), 0,
                      reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } else {
        sent = send(fd_, bytes.data(), bytes.size(), 0);
    }
    // Sending an empty datagram returns 0, so just negative values are failures.
    if (sent < 0) {
        return SystemError("send");
    }
    return {};
}

}  // namespace netsim
