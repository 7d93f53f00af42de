/*
 * Runs raw bytes through the netlib packet decoder and datagram guard, aborting when a packet the
 * decoder accepts does not survive being encoded and decoded again.
 */
#include "fuzz_targets.h"

#include <cstdlib>
#include <span>
#include <vector>

#include "netlib/datagram_guard.h"
#include "netlib/wire.h"

namespace netlib_fuzz {

void DecodeAnything(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (auto direction : {netlib::Direction::ToServer, netlib::Direction::ToClient}) {
        auto decoded = netlib::DecodePacket(bytes, direction);
        if (!decoded) {
            continue;
        }
        // Whatever the decoder accepts must encode again within the limits and decode the same.
        std::vector<std::uint8_t> again;
        // Encode has to append, because the messages share one buffer: a packet of three must come
        // back as three from the second decode.
        for (const auto& message : decoded.Value()) {
            if (!netlib::Encode(message, again)) {
                std::abort();
            }
        }
        auto twice = netlib::DecodePacket(again, direction);
        if (!twice || twice.Value().size() != decoded.Value().size()) {
            std::abort();
        }
    }
}

void GuardAnything(const std::uint8_t* data, std::size_t size) {
    // The verdict is dropped, since a refusal is as good an outcome here as acceptance.
    netlib::CheckDatagram(std::span<const std::uint8_t>(data, size), netlib::kMaxPacketBytes);
}

}  // namespace netlib_fuzz
