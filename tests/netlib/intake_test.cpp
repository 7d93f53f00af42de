// What the server takes from its socket in one service call when junk arrives with the players'
// traffic: datagrams ENet cannot read, and floods of datagrams the guard drops.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/raw_datagrams.h"
#include "support/server_fixture.h"

namespace netlib {
namespace {

using namespace std::chrono_literals;
using ServerIntake = netlib_test::ServerFixture;

TEST_F(ServerIntake, JunkAheadOfAPlayersPacketIsDroppedAndCountedInTheSameServiceCall) {
    struct Case {
        const char* what;
        std::size_t size;
        int count;
    };
    const Case cases[] = {
        {"one byte past ENet's 4096-byte buffer", 4097, 1},
        {"several large datagrams", 9000, 5},
        {"the largest UDP payload", 65507, 2},
        // More than ENet reads in one of its own service passes (256).
        {"a flood of one-byte datagrams", 1, 3000},
    };
    // Time enough to take it all even on a busy machine: the budget is not what is tested here.
    NetServerConfig config;
    config.receiveBudget = 2s;
    StartServer(config);
    NetClient player;
    Join(player);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler.rpcs.clear();
        server->TakeTraffic();
        netlib_test::SendDatagram(server->Port(), std::vector<std::uint8_t>(c.size, 0x7F), c.count);
        ASSERT_EQ(player.Rpc(1, "Probe", {}), SendResult::Queued);
        player.Flush();
        std::this_thread::sleep_for(20ms);

        server->Service(handler, std::chrono::steady_clock::now());
        EXPECT_EQ(handler.rpcs.size(), 1u) << "the player's packet waited for another call";
        EXPECT_EQ(server->TakeTraffic().rejectedDatagrams, static_cast<std::uint64_t>(c.count));
    }
}

}  // namespace
}  // namespace netlib
