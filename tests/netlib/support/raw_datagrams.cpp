/*
 * Plain UDP sockets through which tests send hand-made bytes to a local port and read back what
 * was answered. Setup and send failures are reported as test failures, not returned to the caller.
 */
#include "raw_datagrams.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace netlib_test {

UdpSocket::UdpSocket(const std::string& localAddress) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    EXPECT_GE(fd_, 0);
    // The port stays 0, so the system picks a free one.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    EXPECT_EQ(inet_pton(AF_INET, localAddress.c_str(), &local.sin_addr), 1) << localAddress;
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local), 0) << localAddress;
}

UdpSocket::~UdpSocket() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

void UdpSocket::SendTo(std::uint16_t port, std::span<const std::uint8_t> bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
        static_cast<ssize_t>(bytes.size()));
}

std::vector<std::vector<std::uint8_t>> UdpSocket::ReceiveAll() {
    std::vector<std::vector<std::uint8_t>> datagrams;
    // Larger than the biggest UDP payload of 65507 bytes, so no datagram is cut short.
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        const auto got = recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        // Ends on any error, normally that nothing is waiting. Zero is an empty datagram and is
        // kept.
        if (got < 0) {
            return datagrams;
        }
        datagrams.emplace_back(buffer.begin(), buffer.begin() + got);
    }
}

void SendDatagram(std::uint16_t port, std::span<const std::uint8_t> bytes, int count) {
    // One socket for the whole run, so all copies share a source port.
    UdpSocket socket;
    for (int i = 0; i < count; ++i) {
        socket.SendTo(port, bytes);
    }
}

}  // namespace netlib_test
