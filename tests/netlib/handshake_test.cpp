// The way into the server: the cookie in front of ENet's handshake, connections left half-open,
// connections that never log in, and the limit of connection requests per address.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "connect_request.h"
#include "netlib/connect_challenge.h"
#include "support/raw_datagrams.h"
#include "support/raw_peer.h"
#include "support/server_fixture.h"

namespace netlib {
namespace {

using namespace std::chrono_literals;
using Handshake = netlib_test::ServerFixture;
using netlib_test::UdpSocket;

std::string Sender(int n) {
    return "127.2.0." + std::to_string(n + 1);
}

// Senders on addresses of their own, each having sent one connection request without a cookie.
std::deque<UdpSocket> RequestFromSenders(int count, std::uint16_t port) {
    std::deque<UdpSocket> senders;
    for (int i = 0; i < count; ++i) {
        senders.emplace_back(Sender(i)).SendTo(
            port, netflood::ConnectRequestDatagram(static_cast<std::uint32_t>(1000 + i), 0));
    }
    return senders;
}

// Comes back with the cookie of every challenge that has arrived; returns how many.
int AnswerChallenges(UdpSocket& sender, std::uint16_t port) {
    int answered = 0;
    for (const auto& datagram : sender.ReceiveAll()) {
        if (auto challenge = netflood::ReadAnyChallenge(datagram)) {
            sender.SendTo(
                port, netflood::ConnectRequestDatagram(challenge->connectId, challenge->cookie));
            ++answered;
        }
    }
    return answered;
}

// A server whose ENet peer table has 33 slots (one player and the spare ones for refusals).
NetServerConfig SmallTable() {
    NetServerConfig config;
    config.maxPlayers = 1;
    return config;
}

TEST(ConnectChallenge, OnlyAChallengeToTheSameRequestGivesACookie) {
    const std::uint32_t id = 0x11223344;
    const auto challenge = netflood::ConnectRequestDatagram(id, 0);  // not a challenge at all
    EXPECT_EQ(ReadChallenge(challenge, id), std::nullopt);
    std::vector<std::uint8_t> good = {0xFF, 0xFF, 'S', 'k', 0, 0, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF};
    std::memcpy(good.data() + 4, &id, 4);
    EXPECT_EQ(ReadChallenge(good, id), 0xDEADBEEF);
    EXPECT_EQ(ReadChallenge(good, id + 1), std::nullopt) << "another request's challenge";
    auto longer = good;
    longer.push_back(0);
    EXPECT_EQ(ReadChallenge(longer, id), std::nullopt);
    auto otherMagic = good;
    otherMagic[2] = 'X';
    EXPECT_EQ(ReadChallenge(otherMagic, id), std::nullopt);
}

TEST_F(Handshake, RequestsWithoutACookieAreAnsweredAndTakeNoPeerSlot) {
    StartServer(SmallTable());
    // More senders than the table has slots; each would hold one for ENet's 30 s otherwise.
    auto senders = RequestFromSenders(40, server->Port());
    std::uint64_t challenged = 0;
    ASSERT_TRUE(loop->RunUntil([&] {
        challenged += server->TakeTraffic().challengedConnects;
        return challenged == 40;
    }));
    for (auto& sender : senders) {
        const auto answers = sender.ReceiveAll();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_TRUE(netflood::ReadAnyChallenge(answers[0]).has_value());
    }
    NetClient player;
    Join(player);
    EXPECT_TRUE(player.IsConnected());
}

TEST_F(Handshake, HalfOpenConnectionsMakeWayForAPlayerAndExpireWithinTheHandshakeTimeout) {
    StartServer(SmallTable());
    // Senders that can read the challenge and come back with the cookie, then go silent.
    auto senders = RequestFromSenders(40, server->Port());
    int answered = 0;
    ASSERT_TRUE(loop->RunUntil([&] {
        for (auto& sender : senders) {
            answered += AnswerChallenges(sender, server->Port());
        }
        return answered == 40;
    }));
    // The table is full of half-open connections now: a player's request displaces the oldest.
    const auto filled = std::chrono::steady_clock::now();
    NetClient player;
    Join(player);
    ASSERT_TRUE(player.IsConnected());
    EXPECT_LT(std::chrono::steady_clock::now() - filled, 1s);
    // Every one of them is gone within the handshake timeout, displaced or expired: at least the
    // whole table of 33 (requests beyond it may have been dropped by ENet for want of a slot).
    loop->RunFor(2s);
    EXPECT_GE(server->TakeTraffic().expiredHandshakes, 33u);
    EXPECT_EQ(handler.players.size(), 1u);
}

TEST_F(Handshake, AConnectionThatNeverLogsInIsClosed) {
    netlib_test::RawPeer silent;
    silent.Connect(server->Port());
    ASSERT_TRUE(loop->RunUntil([&] { return silent.Pump(); }));
    const auto connected = std::chrono::steady_clock::now();
    ASSERT_TRUE(loop->RunUntil([&] {
        silent.Pump();
        return silent.Closed();
    }));
    EXPECT_LT(std::chrono::steady_clock::now() - connected, 3s);
    EXPECT_EQ(server->TakeTraffic().expiredHandshakes, 1u);
    EXPECT_TRUE(handler.players.empty());
}

TEST_F(Handshake, AnAddressMakesOnlySoManyConnectionRequestsInAWindow) {
    NetServerConfig config;
    config.connectsPerAddress = 3;
    StartServer(config);
    UdpSocket sender(Sender(0));
    for (std::uint32_t id = 1; id <= 5; ++id) {
        sender.SendTo(server->Port(), netflood::ConnectRequestDatagram(id, 0));
    }
    int answered = 0;
    ASSERT_TRUE(loop->RunUntil([&] {
        answered += AnswerChallenges(sender, server->Port());
        return answered == 5;
    }));
    std::uint64_t limited = 0;
    loop->RunUntil([&] {
        limited += server->TakeTraffic().limitedConnects;
        return limited >= 2;
    });
    EXPECT_EQ(limited, 2u);
}

}  // namespace
}  // namespace netlib
