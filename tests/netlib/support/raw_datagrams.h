// Bare UDP datagrams to and from a local port, for what no ENet peer would send.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace netlib_test {

// A UDP socket on a loopback address of the test's choosing (127.0.0.0/8 is all local), so a
// test can speak as many senders.
class UdpSocket {
public:
    explicit UdpSocket(const std::string& localAddress = "127.0.0.1");
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Fails the test when the datagram does not leave whole.
    void SendTo(std::uint16_t port, std::span<const std::uint8_t> bytes);
    // Every datagram waiting on the socket, without blocking.
    std::vector<std::vector<std::uint8_t>> ReceiveAll();

private:
    int fd_ = -1;
};

// Sends the bytes `count` times from one fresh socket on 127.0.0.1.
void SendDatagram(std::uint16_t port, std::span<const std::uint8_t> bytes, int count = 1);

}  // namespace netlib_test
