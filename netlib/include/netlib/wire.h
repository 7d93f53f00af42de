// The binary encoding of every message between client and server, and its hard limits.
// docs/protocol.md describes the same layout byte by byte; keep the two in step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/result.h"
#include "netlib/net_types.h"
#include "netlib/value.h"

namespace netlib {

// Bumped whenever the layout below changes; a mismatch refuses the login.
inline constexpr std::uint32_t kWireVersion = 1;

inline constexpr std::size_t kMaxPacketBytes = std::size_t{64} * 1024;
inline constexpr std::size_t kMaxWaitingBytesPerPeer = std::size_t{256} * 1024;
inline constexpr std::size_t kMaxTextBytes = std::size_t{32} * 1024;
// Procedure and template names: 1 to 64 characters of [A-Za-z0-9_].
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxValues = 32;
inline constexpr std::size_t kMaxPasswordBytes = 128;
inline constexpr std::size_t kMaxViewsPerPlayer = 64;

// ENet channels: procedures, creation and removal keep their order; states may drop.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStateChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

enum class MessageKind : std::uint8_t {
    Login = 1,
    Rpc = 2,
    State = 3,
    InstantiateRequest = 4,
    DestroyRequest = 5,
    TimeRequest = 6,
    Welcome = 16,
    Create = 17,
    Remove = 18,
    TimeReply = 19,
};

// Client to server, the first message of a connection.
struct LoginMessage {
    std::uint32_t wireVersion = kWireVersion;
    std::string password;
    Values values;
};
// Both directions: a procedure called on a view.
struct RpcMessage {
    ViewId view = 0;
    std::string name;
    Values args;
};
// Both directions: one state record of a view; the send time is in network-clock milliseconds.
struct StateMessage {
    ViewId view = 0;
    std::uint32_t sendTimeMs = 0;
    Values values;
};
struct InstantiateRequestMessage {
    std::string templateName;
    Values data;
};
struct DestroyRequestMessage {
    ViewId view = 0;
};
// Client to server, answered with TimeReply; the client time is the client's own clock.
struct TimeRequestMessage {
    std::uint32_t clientTimeMs = 0;
};
struct WelcomeMessage {
    PlayerId player = 0;
    std::uint32_t serverTimeMs = 0;
};
struct CreateMessage {
    ViewId view = 0;
    PlayerId owner = 0;
    std::string templateName;
    Values initialData;
};
struct RemoveMessage {
    ViewId view = 0;
};
struct TimeReplyMessage {
    std::uint32_t clientTimeMs = 0;
    std::uint32_t serverTimeMs = 0;
};

using Message = std::variant<LoginMessage, RpcMessage, StateMessage, InstantiateRequestMessage,
                             DestroyRequestMessage, TimeRequestMessage, WelcomeMessage,
                             CreateMessage, RemoveMessage, TimeReplyMessage>;

// Which side decodes: each side accepts only the kinds the other side may send.
enum class Direction { ToServer, ToClient };

// Appends the message to out. Returns false, leaving out unchanged, when the message breaks a
// limit above (the peer's decoder would refuse it).
bool Encode(const Message& message, std::vector<std::uint8_t>& out);

// Decodes one packet: one or more messages back to back. Any fault refuses the whole packet.
base::Result<std::vector<Message>> DecodePacket(std::span<const std::uint8_t> bytes,
                                                Direction direction);

bool IsValidName(std::string_view name);

}  // namespace netlib
