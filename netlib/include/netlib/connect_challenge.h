// The datagram a server sends back for a connection request that carries no valid cookie: the
// request's connection id, so a forger off the path cannot make one, and the cookie the sender
// must put in the data of its next request (docs/protocol.md, "Connect cookies").
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace netlib {

inline constexpr std::size_t kChallengeBytes = 12;

// The cookie of a challenge that answers the request with this connection id (as ENet keeps it
// in its peer); nothing when the datagram is no such challenge.
std::optional<std::uint32_t> ReadChallenge(std::span<const std::uint8_t> datagram,
                                           std::uint32_t connectId);

}  // namespace netlib
