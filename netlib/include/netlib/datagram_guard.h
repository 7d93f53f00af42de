// A check of raw ENet datagrams before ENet parses them. Debian's ENet 1.3.17 trusts some fields
// of fragment commands that later upstream releases check; this guard refuses such datagrams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace netlib {

enum class DatagramVerdict {
    Accept,
    // A command header or body runs past the end of the datagram.
    Truncated,
    // A compressed or checksummed datagram, or an unknown command: nothing of ours sends those.
    Unsupported,
    // A fragment command with a zero length, a total below its fragment count, a fragment number
    // or offset outside the total, or more fragments than the packet size limit allows.
    BadFragment,
};

// maxPacketBytes is the host's packet size limit; the guard allows no more fragments than a
// packet of that size needs with the smallest fragment ENet sends.
DatagramVerdict CheckDatagram(std::span<const std::uint8_t> datagram, std::size_t maxPacketBytes);

}  // namespace netlib
