/*
 * Decides on the server which ENet connection requests reach the handshake, and on the client
 * picks the cookie out of a challenge. ConnectGate reads a request, derives the expected cookie
 * from the sender's address, the clock and a random key, and then sends a challenge, drops the
 * request or lets it through. ChallengeCatcher needs Expect before it can match a challenge, and
 * Take then hands the cookie over. Both Intercept methods return true when they have consumed the
 * datagram.
 */
#include "connect_cookie.h"

#include <sodium.h>
#include <spdlog/spdlog.h>

#include <cstring>

#include "enet_support.h"
#include "netlib/connect_challenge.h"

namespace netlib {
namespace {

// 0xFFFF would be a compressed ENet datagram, which nothing of ours sends, so no ENet datagram
// can be mistaken for a challenge.
constexpr std::uint8_t kChallengeMagic[4] = {0xFF, 0xFF, 'S', 'k'};
// Cookies change every 8.2 s; the one before is still good, so a cookie lives 8 to 16 s.
constexpr unsigned kEpochShift = 13;
// Per-address windows idle this long are forgotten.
constexpr std::uint32_t kSweepMs = 10000;

// Copies the bytes out because a field inside a datagram may not be aligned for T. The byte order
// stays as received.
template <typename T>
T Load(const std::uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

LogLimiter g_limitLog;

}  // namespace

std::optional<std::uint32_t> ReadChallenge(std::span<const std::uint8_t> datagram,
                                           std::uint32_t connectId) {
    // The length is compared first, so the reads at offsets 4 and 8 stay inside the datagram.
    if (datagram.size() != kChallengeBytes ||
        std::memcmp(datagram.data(), kChallengeMagic, sizeof kChallengeMagic) != 0 ||
        Load<std::uint32_t>(datagram.data() + 4) != connectId) {
        return std::nullopt;
    }
    return ENET_NET_TO_HOST_32(Load<std::uint32_t>(datagram.data() + 8));
}

std::optional<ConnectRequest> ReadConnectRequest(std::span<const std::uint8_t> datagram) {
    constexpr std::size_t kShortHeader = offsetof(ENetProtocolHeader, sentTime);
    if (datagram.size() < kShortHeader) {
        return std::nullopt;
    }
    const std::uint16_t peerField = ENET_NET_TO_HOST_16(Load<std::uint16_t>(datagram.data()));
    // The session and flag bits share this field with the peer id. A field of 0x8FFF has the
    // sent-time flag set and leaves 0xFFF, the id that means no peer yet.
    const unsigned peerId = peerField & ~unsigned{ENET_PROTOCOL_HEADER_FLAG_MASK} &
                            ~unsigned{ENET_PROTOCOL_HEADER_SESSION_MASK};
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        return std::nullopt;
    }
    // The sent time is optional, so its flag decides where the first command starts.
    const std::size_t at = (peerField & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0
                               ? sizeof(ENetProtocolHeader)
                               : kShortHeader;
    if (datagram.size() < at + sizeof(ENetProtocolConnect) ||
        (datagram[at] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) {
        return std::nullopt;
    }
    const auto connect = Load<ENetProtocolConnect>(datagram.data() + at);
    return ConnectRequest{connect.connectID, ENET_NET_TO_HOST_32(connect.data)};
}

ConnectGate::ConnectGate(int connectsPerAddress, std::uint32_t windowMs, HalfOpenPeers& halfOpen)
    : connectsPerAddress_(connectsPerAddress), windowMs_(windowMs), halfOpen_(halfOpen) {
    if (sodium_init() < 0) {
        spdlog::critical("libsodium could not be initialised");
        std::abort();
    }
    // The key lives as long as this gate, so cookies from an earlier gate no longer match after a
    // restart.
    randombytes_buf(key_.data(), key_.size());
}

// Keyed hash of host, port and epoch, 4 + 2 + 4 bytes, cut to its first 4 bytes. The gate can
// recompute it and so stores nothing per challenge.
std::uint32_t ConnectGate::Cookie(const ENetAddress& address, std::uint32_t epoch) const {
    static_assert(crypto_shorthash_KEYBYTES == 16);
    unsigned char input[10];
    std::memcpy(input, &address.host, 4);
    std::memcpy(input + 4, &address.port, 2);
    std::memcpy(input + 6, &epoch, 4);
    unsigned char hash[crypto_shorthash_BYTES];
    crypto_shorthash(hash, input, sizeof input, key_.data());
    std::uint32_t cookie;
    std::memcpy(&cookie, hash, sizeof cookie);
    return cookie;
}

bool ConnectGate::Intercept(ENetHost* host) {
    const auto request = ReadConnectRequest(
        std::span<const std::uint8_t>(host->receivedData, host->receivedDataLength));
    if (!request) {
        return false;
    }
    // Each epoch spans 8192 ms. A cookie made at 20000 ms belongs to epoch 2 and is still accepted
    // in epoch 3, up to 32767 ms.
    const std::uint32_t epoch = host->serviceTime >> kEpochShift;
    const ENetAddress& from = host->receivedAddress;
    if (request->data != Cookie(from, epoch) && request->data != Cookie(from, epoch - 1)) {
        Answer(host, request->connectId, Cookie(from, epoch));
        ++counts_.challenged;
        return true;
    }
    // Runs after the cookie check, so requests without a good cookie neither add a window nor use
    // up the allowance of the address they name.
    if (!WithinLimit(from.host, host->serviceTime)) {
        ++counts_.limited;
        if (g_limitLog.Allow()) {
            spdlog::warn("refused a connection from {}: more than {} in {} s from its address",
                         AddressText(from), connectsPerAddress_, windowMs_ / 1000);
        }
        return true;
    }
    ++counts_.admitted;
    // ENet walks the table for a free slot itself; this only frees one when there is none.
    if (halfOpen_.MakeRoom(host) == RoomMade::ByDisplacing) {
        ++counts_.displaced;
    }
    // Not consumed: the request goes on to the datagram check and then to ENet.
    return false;
}

bool ConnectGate::WithinLimit(enet_uint32 addressHost, std::uint32_t nowMs) {
    if (nowMs - lastSweepMs_ >= kSweepMs) {
        lastSweepMs_ = nowMs;
        // Drops windows that have run out; without this the map would keep an entry for each
        // address that ever connected.
        std::erase_if(windows_,
                      [&](const auto& entry) { return nowMs - entry.second.startMs >= windowMs_; });
    }
    Window& window = windows_[addressHost];
    // A count of 0 marks an entry that operator[] has just created.
    if (window.connects == 0 || nowMs - window.startMs >= windowMs_) {
        window = {nowMs, 0};
    }
    // Refused requests count too but do not extend the window. With a limit of 3, the fourth
    // request is refused until windowMs_ has passed since the first.
    return ++window.connects <= connectsPerAddress_;
}

void ConnectGate::Answer(ENetHost* host, enet_uint32 connectId, std::uint32_t cookie) {
    std::uint8_t datagram[kChallengeBytes];
    std::memcpy(datagram, kChallengeMagic, sizeof kChallengeMagic);
    std::memcpy(datagram + 4, &connectId, 4);
    const std::uint32_t wire = ENET_HOST_TO_NET_32(cookie);
    std::memcpy(datagram + 8, &wire, 4);
    ENetBuffer buffer{};
    buffer.data = datagram;
    buffer.dataLength = sizeof datagram;
    // A challenge that does not leave is like one lost on the way: the client asks again.
    enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
}

ConnectGateCounts ConnectGate::TakeCounts() {
    const ConnectGateCounts counts = counts_;
    counts_ = {};
    return counts;
}

void ChallengeCatcher::Expect(const ENetAddress& server, enet_uint32 connectId) {
    server_ = server;
    connectId_ = connectId;
    // A cookie left from an earlier attempt must not be taken for an answer to this one.
    caught_.reset();
}

bool ChallengeCatcher::Intercept(ENetHost* host) {
    if (host->receivedAddress.host != server_.host || host->receivedAddress.port != server_.port) {
        return false;
    }
    auto cookie = ReadChallenge(
        std::span<const std::uint8_t>(host->receivedData, host->receivedDataLength), connectId_);
    if (!cookie) {
        return false;
    }
    caught_ = cookie;
    return true;
}

std::optional<std::uint32_t> ChallengeCatcher::Take() {
    auto cookie = caught_;
    // Cleared so that one challenge is reported once.
    caught_.reset();
    return cookie;
}

}  // namespace netlib
