// End to end: the respawn delay, kill credit and the flood limits of respawns and deaths.
#include <gtest/gtest.h>

#include "support/server_test.h"

namespace server_test {
namespace {

namespace to_server = protocol::to_server;
namespace to_client = protocol::to_client;
using netlib::ArgAt;
using netlib::Values;

class Lives : public ServerTest {
protected:
    // The victim dies naming the killer; returns the kill line the killer sees, PVP or self.
    std::string DieBy(TestPlayer& victim, TestPlayer& killer) {
        // The victim reports its own death and names the killer by player id. The victim needs a
        // living fighter, so the tests respawn it before each call.
        victim.Send<to_server::Death>(victim.roomView, {killer.client.LocalPlayerId()});
        // Waiting for the victim's notice first shows that the server counted the death. A death
        // that was not counted then reads "no defeat", apart from one whose line never reached the
        // killer.
        if (!victim.Rpc<to_client::SetRespawEnabled>()) {
            return "no defeat";
        }
        // Takes the first line of either kind still waiting at the killer. A line left over from
        // an earlier death would be taken for this one, so tests must consume such lines before
        // calling.
        auto line = killer.Next<netlib::RpcEvent>([](const auto& e) {
            return e.name == protocol::NameOf<to_client::UpdateLogPVP> ||
                   e.name == protocol::NameOf<to_client::UpdateLogSelf>;
        });
        return line ? line->name : "no line";
    }
};

const std::string kPvp(protocol::NameOf<to_client::UpdateLogPVP>);
// The server also sends this line when a killer was named but gets no credit.
const std::string kFall(protocol::NameOf<to_client::UpdateLogSelf>);

TEST_F(Lives, RequestsBeforeTheRespawnDelayWaitForIt) {
    Start(R"({"respawnDelaySeconds": 0.6})");
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoom(a, b);
    ASSERT_TRUE(a.Respawn()) << "the first fighter comes at once";
    ASSERT_TRUE(b.Created(protocol::kFighterTemplate));

    // A death reported as soon as the fighter appears is counted once it has lived 0.6 s.
    a.Send<to_server::Death>(a.roomView, {std::int32_t{0}});
    // 300 ms is half of the 0.6 s delay, so no answer may come yet. The answer awaited next
    // belongs to the same message, which shows that an early death is held and not dropped.
    EXPECT_FALSE(a.Receives<to_client::SetRespawEnabled>(300ms));
    EXPECT_TRUE(a.Rpc<to_client::SetRespawEnabled>(2s));

    // So is a respawn asked for right after the death.
    a.Send<to_server::RespawPlayer>(a.roomView,
                                    protocol::Arguments(to_server::RespawPlayer{"{}", "[]", 0, 0}));
    // Watched from the other player's side: the new fighter must not appear there before the delay
    // is over, and must appear later without a second request.
    EXPECT_FALSE(b.Created(protocol::kFighterTemplate, 300ms));
    EXPECT_TRUE(b.Created(protocol::kFighterTemplate, 2s));
}

TEST_F(Lives, AKillIsCreditedOnlyToAKillerWithAFighterInTheRoom) {
    // With no respawn delay, deaths and respawns count at once, and the 0.4 s of grace is the only
    // timing left in play.
    Start(R"({"respawnDelaySeconds": 0, "killerGraceSeconds": 0.4})");
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoom(a, b);

    ASSERT_TRUE(b.Respawn());
    EXPECT_EQ(DieBy(b, a), kFall) << "a killer who never had a fighter";

    ASSERT_TRUE(a.Respawn());
    ASSERT_TRUE(b.Respawn());
    EXPECT_EQ(DieBy(b, a), kPvp) << "a killer whose fighter is alive";

    ASSERT_TRUE(b.Respawn());
    // Player id 0 names no killer, so this is a plain fall. It starts the grace period for A.
    a.Send<to_server::Death>(a.roomView, {std::int32_t{0}});
    ASSERT_TRUE(a.Rpc<to_client::SetRespawEnabled>());
    // Also takes A's own line out of the queue. Otherwise DieBy would return it as the answer to
    // B's death.
    ASSERT_TRUE(a.Rpc<to_client::UpdateLogSelf>()) << "A's own fall";
    EXPECT_EQ(DieBy(b, a), kPvp) << "a killer whose fighter has just died";

    ASSERT_TRUE(b.Respawn());
    // Serves as the wait: 600 ms is longer than the 0.4 s of grace. It also checks that B is still
    // alive when the next death is reported.
    EXPECT_FALSE(b.Receives<to_client::SetRespawEnabled>(600ms));
    EXPECT_EQ(DieBy(b, a), kFall) << "a killer whose fighter died longer ago than the grace";

    auto& c = table->Add();
    ASSERT_TRUE(c.Login("Cid"));
    ASSERT_TRUE(b.Respawn());
    // DieBy can't be used here, because C is not in the room and would never see the line. A, who
    // is in the room, watches for it instead.
    b.Send<to_server::Death>(b.roomView, {c.client.LocalPlayerId()});
    ASSERT_TRUE(b.Rpc<to_client::SetRespawEnabled>());
    EXPECT_TRUE(a.Rpc<to_client::UpdateLogSelf>()) << "a killer outside the room";
}

TEST_F(Lives, KillFarmingByOneVictimIsCappedAndLogged) {
    Start(R"({"respawnDelaySeconds": 0, "killCreditRate": {"messages": 3, "seconds": 60}})");
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoom(a, b, "TM");
    ASSERT_TRUE(a.Respawn());
    std::vector<std::string> lines;
    // The limit is three credits in 60 s and the loop should take far less, so deaths 0 to 2 are
    // credited and deaths 3 and 4 become falls.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(b.Respawn()) << i;
        lines.push_back(DieBy(b, a));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{kPvp, kPvp, kPvp, kFall, kFall}));
    EXPECT_TRUE(
        server->WaitForLog("counted as a fall: the victim credited 3 kills within 60 s", 1s));

    // Only the credited kills scored for the killer's team.
    auto& c = table->Add();
    ASSERT_TRUE(c.Login("Cid"));
    c.Lobby<to_server::ConnectRandomRoom>();
    ASSERT_TRUE(c.Rpc<to_client::ConnectedToRoom>());
    // The answer to joining carries both team scores, so a newcomer can read the total: five
    // deaths, but 3 to 0.
    auto scores = c.JoinGroup();
    ASSERT_TRUE(scores);
    EXPECT_EQ(scores->args, (Values{std::int32_t{3}, std::int32_t{0}}));
}

TEST_F(Lives, ARespawnAndDeathFlooderIsDisconnectedAndTheRoomGoesOn) {
    Start(R"({"malformedLimit": 5})");
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoom(a, b);
    // Encoded once, with 8000 characters of text, so that each repeated request is large as well
    // as frequent.
    const Values respawn =
        protocol::Arguments(to_server::RespawPlayer{std::string(8000, 'x'), "[]", 0, 0});
    // Queues 400 requests directly on the client and flushes them after the loop, so they reach
    // the server as a burst well above the rate.
    for (int i = 0; i < 200; ++i) {
        a.client.Rpc(a.roomView, protocol::NameOf<to_server::RespawPlayer>, respawn);
        a.client.Rpc(a.roomView, protocol::NameOf<to_server::Death>, {b.client.LocalPlayerId()});
    }
    a.client.Flush();
    auto gone = a.Next<netlib::DisconnectedEvent>(nullptr, 5s);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->reason, netlib::DisconnectReason::Disconnected);
    EXPECT_TRUE(server->WaitForLog("respawn and death requests over the rate", 1s));

    int fighters = 0;
    // Counts fighters until 200 ms pass without a new one.
    while (b.Created(protocol::kFighterTemplate, 200ms)) {
        ++fighters;
    }
    EXPECT_LE(fighters, 1) << "one fighter at once, and its death waits for the delay";
    // The loop above has already waited for silence, so a very short wait is enough to notice a
    // kill line that arrived earlier.
    EXPECT_FALSE(b.Receives<to_client::UpdateLogPVP>(1ms));
    // The remaining player gets its own chat line back, so the room still works after the flooder
    // is gone.
    b.Send<to_server::UpdateChat>(b.roomView, {std::string("still here")});
    EXPECT_TRUE(b.Rpc<to_client::UpdateChat>());
}

}  // namespace
}  // namespace server_test
