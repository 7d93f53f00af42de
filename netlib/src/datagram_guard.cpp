/*
 * Checks a raw datagram against ENet's wire layout before ENet parses it. CheckDatagram reads the
 * header, then steps from command to command, using CommandSize for the fixed part and the
 * command's own length field for the payload. Fragments must also pass FragmentIsSound, since
 * their fields describe a larger packet to be put together. The first fault refuses the whole
 * datagram, and nothing is kept between calls.
 */
#include "netlib/datagram_guard.h"

#include <enet/enet.h>

#include <cstring>

namespace netlib {
namespace {

// Size of the command's fixed part, command header included. 0 marks a command number not listed
// here, which the caller refuses.
std::size_t CommandSize(std::uint8_t command) {
    switch (command) {
        case ENET_PROTOCOL_COMMAND_ACKNOWLEDGE:
            return sizeof(ENetProtocolAcknowledge);
        case ENET_PROTOCOL_COMMAND_CONNECT:
            return sizeof(ENetProtocolConnect);
        case ENET_PROTOCOL_COMMAND_VERIFY_CONNECT:
            return sizeof(ENetProtocolVerifyConnect);
        case ENET_PROTOCOL_COMMAND_DISCONNECT:
            return sizeof(ENetProtocolDisconnect);
        case ENET_PROTOCOL_COMMAND_PING:
            return sizeof(ENetProtocolPing);
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            return sizeof(ENetProtocolSendReliable);
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            return sizeof(ENetProtocolSendUnreliable);
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            return sizeof(ENetProtocolSendFragment);
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            return sizeof(ENetProtocolSendUnsequenced);
        case ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT:
            return sizeof(ENetProtocolBandwidthLimit);
        case ENET_PROTOCOL_COMMAND_THROTTLE_CONFIGURE:
            return sizeof(ENetProtocolThrottleConfigure);
        default:
            return 0;
    }
}

// Copies instead of casting the pointer, since commands can start at unaligned offsets. Callers
// must first make sure that sizeof(T) bytes are there.
template <typename T>
T Load(const std::uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// The fragment fields are checked in 64-bit arithmetic, so no sum or shift here can overflow.
bool FragmentIsSound(const ENetProtocolSendFragment& f, std::size_t maxPacketBytes) {
    const std::uint64_t length = ENET_NET_TO_HOST_16(f.dataLength);
    const std::uint64_t count = ENET_NET_TO_HOST_32(f.fragmentCount);
    const std::uint64_t number = ENET_NET_TO_HOST_32(f.fragmentNumber);
    const std::uint64_t total = ENET_NET_TO_HOST_32(f.totalLength);
    const std::uint64_t offset = ENET_NET_TO_HOST_32(f.fragmentOffset);
    // ENet cuts packets into fragments of at least this many bytes (its smallest MTU less the
    // headers); more fragments than the largest packet needs is never honest.
    constexpr std::uint64_t kSmallestFragment =
        ENET_PROTOCOL_MINIMUM_MTU - sizeof(ENetProtocolHeader) - sizeof(ENetProtocolSendFragment);
    // Rounds up. ENet's minimum MTU of 576 less 4 and 24 bytes of headers leaves 548, so a limit
    // of 65536 bytes allows 120 fragments.
    const std::uint64_t maxCount = (maxPacketBytes + kSmallestFragment - 1) / kSmallestFragment;
    // total >= count leaves at least one byte per fragment. offset < total comes before the
    // subtraction, which would wrap otherwise. With total 1000 and offset 900, a length of 100
    // passes and 101 fails.
    return length > 0 && count > 0 && count <= maxCount &&
           count <= ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT && total >= count &&
           total <= maxPacketBytes && number < count && offset < total && length <= total - offset;
}

}  // namespace

DatagramVerdict CheckDatagram(std::span<const std::uint8_t> datagram, std::size_t maxPacketBytes) {
    constexpr std::size_t kShortHeader = offsetof(ENetProtocolHeader, sentTime);
    if (datagram.size() < kShortHeader) {
        return DatagramVerdict::Truncated;
    }
    const std::uint16_t peerField = ENET_NET_TO_HOST_16(Load<std::uint16_t>(datagram.data()));
    // The commands of a compressed datagram cannot be walked without unpacking it.
    if (peerField & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) {
        return DatagramVerdict::Unsupported;
    }
    std::size_t pos = (peerField & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader)
                                                                        : kShortHeader;
    // A datagram of 2 or 3 bytes can claim a sent time it has no room for. Without this test the
    // loop would be skipped and the datagram accepted.
    if (pos > datagram.size()) {
        return DatagramVerdict::Truncated;
    }
    while (pos < datagram.size()) {
        const std::size_t left = datagram.size() - pos;
        if (left < sizeof(ENetProtocolCommandHeader)) {
            return DatagramVerdict::Truncated;
        }
        // The upper bits of the byte are flags, such as the request for an acknowledgement, and
        // not part of the command number.
        const std::uint8_t command = datagram[pos] & ENET_PROTOCOL_COMMAND_MASK;
        const std::size_t size = CommandSize(command);
        if (size == 0) {
            return DatagramVerdict::Unsupported;
        }
        // Must come before the Load calls below, which read the whole fixed part.
        if (left < size) {
            return DatagramVerdict::Truncated;
        }
        const std::uint8_t* body = datagram.data() + pos;
        std::size_t payload = 0;
        switch (command) {
            case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
                payload = ENET_NET_TO_HOST_16(Load<ENetProtocolSendReliable>(body).dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
                payload = ENET_NET_TO_HOST_16(Load<ENetProtocolSendUnreliable>(body).dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
                payload = ENET_NET_TO_HOST_16(Load<ENetProtocolSendUnsequenced>(body).dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: {
                const auto fragment = Load<ENetProtocolSendFragment>(body);
                if (!FragmentIsSound(fragment, maxPacketBytes)) {
                    return DatagramVerdict::BadFragment;
                }
                payload = ENET_NET_TO_HOST_16(fragment.dataLength);
                break;
            }
            // The other commands carry no payload after their fixed part.
            default:
                break;
        }
        // left is at least size here, so the subtraction cannot wrap.
        if (payload > left - size) {
            return DatagramVerdict::Truncated;
        }
        // size is never 0 here, so the loop always advances. A reliable send at 4 with 10 payload
        // bytes takes 6 + 10 and moves pos to 20.
        pos += size + payload;
    }
    return DatagramVerdict::Accept;
}

}  // namespace netlib
