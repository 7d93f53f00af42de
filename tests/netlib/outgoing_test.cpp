// What the server holds for a peer that does not read: bounded, and the peer is let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/server_fixture.h"

namespace netlib {
namespace {

using namespace std::chrono_literals;

// A server that lets 256 KiB wait for each peer, and one player who reads all the time.
class OutgoingBound : public netlib_test::ServerFixture {
protected:
    void SetUp() override {
        NetServerConfig config;
        config.maxQueuedBytesPerPeer = 256 * 1024;
        StartServer(config);
        ir = Join(reader);
    }

    NetClient reader;
    std::size_t ir = 0;
    const std::string bulk = std::string(16 * 1024, 'x');
};

TEST_F(OutgoingBound, APeerThatStopsReadingIsDisconnectedOnceOverItsBoundAndOthersGoOn) {
    // Logged in through the loop's servicing, then never polled again: it stops reading.
    NetClient stalled;
    stalled.Connect("127.0.0.1", server->Port(), "", {std::string("hello")});
    ASSERT_TRUE(loop->RunUntil([&] {
        stalled.Poll();
        return stalled.IsConnected();
    }));
    const PlayerId stalledId = stalled.LocalPlayerId();

    const auto gone = [&] {
        return std::find(handler.left.begin(), handler.left.end(), stalledId) != handler.left.end();
    };
    std::uint64_t overfull = 0;
    int sent = 0;
    ASSERT_TRUE(loop->RunUntil([&] {
        server->SendRpc(stalledId, 1, "Bulk", {bulk});
        ++sent;
        overfull += server->TakeTraffic().overfullPeers;
        return gone();
    }));
    EXPECT_EQ(overfull + server->TakeTraffic().overfullPeers, 1u);
    // Dropped near the bound, not after its connection timed out: the socket buffers on the
    // way take some hundreds of kilobytes before the server's queue fills.
    EXPECT_LT(sent * bulk.size(), 4u * 1024 * 1024);

    ASSERT_EQ(reader.Rpc(1, "Echo", {std::int32_t{7}}), SendResult::Queued);
    EXPECT_TRUE(loop->RunUntil([&] { return loop->Find<RpcEvent>(ir) != nullptr; }));
    EXPECT_EQ(handler.players.size(), 1u);
}

TEST_F(OutgoingBound, AReaderTakingTheSameStreamStaysConnected) {
    int received = 0;
    ASSERT_TRUE(loop->RunUntil(
        [&] {
            if (received < 300) {
                server->SendRpc(reader.LocalPlayerId(), 1, "Bulk", {bulk});
            }
            received = static_cast<int>(std::count_if(
                loop->Events(ir).begin(), loop->Events(ir).end(),
                [](const ClientEvent& e) { return std::holds_alternative<RpcEvent>(e); }));
            return received >= 300;
        },
        20s));
    EXPECT_EQ(server->TakeTraffic().overfullPeers, 0u);
    EXPECT_TRUE(reader.IsConnected());
}

}  // namespace
}  // namespace netlib
