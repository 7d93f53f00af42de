// Bare UDP datagrams to a local port, for what no ENet peer would send.
#pragma once

#include <cstdint>
#include <span>

namespace netlib_test {

// Sends the bytes `count` times from one fresh socket on 127.0.0.1; fails the test on an error.
void SendDatagram(std::uint16_t port, std::span<const std::uint8_t> bytes, int count = 1);

}  // namespace netlib_test
