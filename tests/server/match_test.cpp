// End to end: two or more players in one room — fighters, streams, relays, deaths, chat,
// gadgets — and the refusals of forged or malformed input.
#include <gtest/gtest.h>

#include "netlib/wire.h"
#include "support/raw_peer.h"
#include "support/server_test.h"

namespace server_test {
namespace {

namespace to_server = protocol::to_server;
namespace to_client = protocol::to_client;

using netlib::ArgAt;
using netlib::Values;

// Each test starts its own server through Start and takes its players from the table; events wait
// in a player's pending list until a call such as Rpc or Created takes them out.
class Match : public ServerTest {
protected:
    // As TwoInRoom, and A's fighter is alive and seen by B.
    void TwoInRoomWithFighter(TestPlayer& a, TestPlayer& b) {
        // A failed ASSERT in this helper returns only from the helper: the failure is recorded,
        // but the calling test runs on.
        TwoInRoom(a, b);
        // Respawn sets a.fighter. Taking the creation out of B's events here matters to callers
        // that later check B sees no further fighter.
        ASSERT_TRUE(a.Respawn());
        ASSERT_TRUE(b.Created(protocol::kFighterTemplate));
    }
};

// The joins are written out step by step because A must have a live fighter before B enters; B
// then has to learn of a fighter created earlier, not one spawned in front of it.
TEST_F(Match, TwoPlayersSeeEachOthersFightersAndStreams) {
    Start();
    auto& a = table->Add();
    auto& b = table->Add();
    ASSERT_TRUE(a.Login("Ana"));
    ASSERT_TRUE(b.Login("Bea"));
    auto room = a.CreateRoom("Duel");
    ASSERT_TRUE(a.JoinGroup());
    ASSERT_TRUE(a.Respawn());
    b.Lobby<to_server::ConnectRoom>({std::int32_t{*room}});
    ASSERT_TRUE(b.Rpc<to_client::ConnectedToRoom>());
    b.Lobby<to_server::JoinPlayerToGroup>();
    // The joiner gets the room object, then the fighters already there, then the scores.
    auto roomObject = b.Created(protocol::kRoomTemplate);
    ASSERT_TRUE(roomObject);
    EXPECT_EQ(roomObject->initialData, Values{std::int32_t{*room}});
    // This test sends JoinPlayerToGroup itself instead of calling JoinGroup, so it must set
    // roomView by hand; b.Respawn below sends its request on that view.
    b.roomView = roomObject->view;
    auto existing = b.Created(protocol::kFighterTemplate);
    ASSERT_TRUE(existing);
    EXPECT_EQ(existing->view, a.fighter);
    EXPECT_EQ(existing->owner, a.client.LocalPlayerId());
    ASSERT_TRUE(b.Rpc<to_client::PlayerJoinedGroup>());
    // Matching on the first argument picks out Bea's entry line. Its third value is "#0" for
    // entering, while leaving gives "#1".
    auto entered = a.RpcWith<to_client::UpdateLog>(0, "Bea");
    ASSERT_TRUE(entered);
    EXPECT_EQ(*ArgAt<std::string>(entered->args, 2), "#0");

    ASSERT_TRUE(b.Respawn());
    // A's own fighter was already taken by a.Respawn, so the next creation of this template on A's
    // side is B's.
    auto bOnA = a.Created(protocol::kFighterTemplate);
    ASSERT_TRUE(bOnA);
    EXPECT_EQ(bOnA->view, b.fighter);

    const Values state = {netlib::Vec3{1.5f, 2, 0}, netlib::Vec3{}, std::string("W"), 0.75f};
    // SendState only queues the state, and Flush sends it. The values are compared for equality
    // below, so the relay must pass them on unchanged.
    ASSERT_EQ(a.client.SendState(a.fighter, state), netlib::SendResult::Queued);
    a.client.Flush();
    auto received = b.Next<netlib::StateEvent>();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->view, a.fighter);
    EXPECT_EQ(received->values, state);
    EXPECT_LT(b.client.Time() - received->sendTime, 0.5);
    ASSERT_EQ(b.client.SendState(b.fighter, state), netlib::SendResult::Queued);
    b.client.Flush();
    ASSERT_TRUE(a.Next<netlib::StateEvent>());
    // A's state was taken from B's events above, and the null filter accepts a state from any
    // view, so whatever turns up here would be B's own state coming back.
    EXPECT_FALSE(b.Next<netlib::StateEvent>(nullptr, 200ms)) << "no echo of one's own state";
}

TEST_F(Match, FighterProceduresAreRelayedByTheRules) {
    Start();
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoomWithFighter(a, b);

    // Flip is relayed with its arguments as they came and on the same view, which tells B whose
    // fighter turned.
    a.Send<to_server::Flip>(a.fighter, {std::int32_t{-1}});
    auto flip = b.Rpc<to_client::OnFlipNetwork>();
    ASSERT_TRUE(flip);
    EXPECT_EQ(flip->view, a.fighter);
    EXPECT_EQ(flip->args, Values{std::int32_t{-1}});

    // Two values go in and one comes out: from {3.5, 2} the others get only {2}.
    a.Send<to_server::NetworkSpecial>(a.fighter, {3.5f, std::int32_t{2}});
    auto special = b.Rpc<to_client::OnNetworkSpecial>();
    ASSERT_TRUE(special);
    EXPECT_EQ(special->args, Values{std::int32_t{2}});

    a.Send<to_server::UpdateTransformation>(a.fighter, {true});
    auto theirs = b.Rpc<to_client::OnRequestTransformation>();
    auto mine = a.Rpc<to_client::OnRequestTransformation>();
    ASSERT_TRUE(theirs && mine) << "the requester gets the answer too";
    EXPECT_EQ(mine->args, Values{true});

    EXPECT_FALSE(a.Receives<to_client::OnFlipNetwork>())
        << "flips and specials go to the others only";
    // One millisecond is enough here, because the check before it pumped for its whole duration
    // and then left every other event in the pending list.
    EXPECT_FALSE(a.Receives<to_client::OnNetworkSpecial>(1ms));

    // B's copy of the earlier -1 flip was taken by Rpc, so a flip found now could only be this 7.
    a.Send<to_server::Flip>(a.fighter, {std::int32_t{7}});
    EXPECT_FALSE(b.Receives<to_client::OnFlipNetwork>()) << "a direction other than 1 and -1";
}

TEST_F(Match, ChatComesBackToTheWholeRoomCutAndRateLimited) {
    // With two messages per 60 seconds, the long line and "second" use up the allowance, and the
    // window cannot run out during the test.
    Start(R"({"chatRate": {"messages": 2, "seconds": 60}})");
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoom(a, b);
    // 40 digits and then XYZ make 43 characters; the room gets the first 40, so exactly XYZ is
    // lost.
    const std::string longLine = "0123456789012345678901234567890123456789XYZ";
    a.Send<to_server::UpdateChat>(a.roomView, {longLine});
    auto mine = a.Rpc<to_client::UpdateChat>();
    auto theirs = b.Rpc<to_client::UpdateChat>();
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(theirs->args, (Values{std::string("Ana"), std::string("TAG"), longLine.substr(0, 40),
                                    std::int32_t{1}}));
    a.Send<to_server::UpdateChat>(a.roomView, {std::string("second")});
    // B has to take "second" out of its events first, or the check for "third" would find it.
    ASSERT_TRUE(b.Rpc<to_client::UpdateChat>());
    a.Send<to_server::UpdateChat>(a.roomView, {std::string("third")});
    EXPECT_FALSE(b.Receives<to_client::UpdateChat>()) << "over the rate limit";
}

TEST_F(Match, DeathsRemoveTheFighterAndWriteTheKillLine) {
    // A short delay, because A is respawned twice more after its first death.
    Start(R"({"respawnDelaySeconds": 0.1})");
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoom(a, b, "TM");
    ASSERT_TRUE(a.Respawn());
    ASSERT_TRUE(b.Respawn());
    // b.Respawn looks only for a fighter owned by B, so A's earlier creation is still pending and
    // is the one taken here. Value 2 of a fighter's initial data is its team.
    const auto aTeam = *ArgAt<std::string>(b.Created(protocol::kFighterTemplate)->initialData, 2);
    const auto bTeam = *ArgAt<std::string>(a.Created(protocol::kFighterTemplate)->initialData, 2);
    EXPECT_EQ(aTeam, "T1");
    EXPECT_EQ(bTeam, "T2") << "the second player goes to the smaller team";

    const netlib::ViewId aFighter = a.fighter;
    // The victim reports its own death and names the killer by player id; the call goes on the
    // room view, not on the fighter.
    a.Send<to_server::Death>(a.roomView, {b.client.LocalPlayerId()});
    EXPECT_TRUE(a.Rpc<to_client::SetRespawEnabled>());
    EXPECT_FALSE(b.Receives<to_client::SetRespawEnabled>(50ms))
        << "only the victim goes to its defeat";
    EXPECT_TRUE(a.Removed(aFighter));
    EXPECT_TRUE(b.Removed(aFighter));
    auto line = b.Rpc<to_client::UpdateLogPVP>();
    ASSERT_TRUE(line);
    // The killer comes first with name, tag and id, then the victim, then the victim's team before
    // the killer's: Ana of T1 fell to Bea of T2.
    const Values expected = {std::string("Bea"), std::string("TAG"), b.client.LocalPlayerId(),
                             std::int32_t{1},    std::string("Ana"), std::string("TAG"),
                             std::int32_t{1},    std::string("T1"),  std::string("T2")};
    EXPECT_EQ(line->args, expected);

    // A second death without a live fighter counts nothing.
    a.Send<to_server::Death>(a.roomView, {b.client.LocalPlayerId()});
    EXPECT_FALSE(b.Receives<to_client::UpdateLogPVP>());

    // Falls, and kills credited to strangers, are logged as falls and pay nobody.
    ASSERT_TRUE(a.Respawn());
    // Naming oneself as the killer is how a fall is reported.
    a.Send<to_server::Death>(a.roomView, {a.client.LocalPlayerId()});
    EXPECT_TRUE(b.Rpc<to_client::UpdateLogSelf>());
    ASSERT_TRUE(a.Respawn());
    // No player in the room has the id 4242, so the line has the shape of a fall: the victim's
    // three values and no killer.
    a.Send<to_server::Death>(a.roomView, {std::int32_t{4242}});
    auto forged = b.Rpc<to_client::UpdateLogSelf>();
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->args, (Values{std::string("Ana"), std::string("TAG"), std::int32_t{1}}));
    EXPECT_FALSE(b.Receives<to_client::UpdateLogPVP>(1ms));

    // A newcomer sees the team score of the one kill.
    auto& c = table->Add();
    ASSERT_TRUE(c.Login("Cid"));
    c.Lobby<to_server::ConnectRandomRoom>();
    ASSERT_TRUE(c.Rpc<to_client::ConnectedToRoom>());
    auto scores = c.JoinGroup();
    ASSERT_TRUE(scores);
    // T1 has 0 and T2 has 1, from Bea's kill. The repeated death and the two falls added nothing
    // to either side.
    EXPECT_EQ(scores->args, (Values{std::int32_t{0}, std::int32_t{1}}));
}

TEST_F(Match, ASecondLiveFighterIsRefused) {
    Start();
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoomWithFighter(a, b);
    // Sent directly rather than through Respawn, which would wait for a creation that must not
    // come. B has already taken A's first fighter, so a creation seen now would be a second one.
    a.Send<to_server::RespawPlayer>(
        a.roomView, {std::string("{}"), std::string("[]"), std::int32_t{0}, std::int32_t{0}});
    EXPECT_FALSE(b.Created(protocol::kFighterTemplate, 300ms));
}

TEST_F(Match, LeavingTellsTheRoomAndRemovesTheFighter) {
    Start();
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoom(a, b);
    ASSERT_TRUE(b.Respawn());
    ASSERT_TRUE(a.Created(protocol::kFighterTemplate));
    b.Lobby<to_server::AbandonarPartida>();
    ASSERT_TRUE(b.Rpc<to_client::AbandonarPartidaCallback>());
    EXPECT_TRUE(a.Removed(b.fighter));
    // Bea's entry wrote an UpdateLog line with her name too, so the match is on "#1" in the third
    // value, not on the name.
    auto left = a.RpcWith<to_client::UpdateLog>(2, "#1");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->args,
              (Values{std::string("Bea"), std::string("TAG"), std::string("#1"), std::int32_t{1}}));
    // The room object is gone for the leaver, so its room procedures reach nothing.
    EXPECT_TRUE(b.Removed(b.roomView));
    b.Send<to_server::UpdateChat>(b.roomView, {std::string("ghost")});
    EXPECT_FALSE(a.Receives<to_client::UpdateChat>());
}

TEST_F(Match, TheFirstPickUpTakesTheGadget) {
    // A gadget is due after one second; the wait of three seconds below leaves slack for a slow
    // machine.
    Start(R"({"gadgetIntervalSeconds": 1})");
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoom(a, b, "DM", true);
    auto gadget = a.Created(protocol::kGadgetTemplate, 3s);
    ASSERT_TRUE(gadget);
    // B must know the gadget's view too, since it sends its own pick-up on it and later waits for
    // its removal.
    ASSERT_TRUE(b.Created(protocol::kGadgetTemplate));
    const auto kind = *ArgAt<std::int32_t>(gadget->initialData, 0);
    EXPECT_GE(kind, 0);
    EXPECT_LT(kind, 3);
    // Send flushes at once, so A's request leaves before B's, and the line must name Ana.
    a.Send<to_server::PegarGadget>(gadget->view);
    b.Send<to_server::PegarGadget>(gadget->view);
    EXPECT_TRUE(b.Removed(gadget->view));
    auto line = b.Rpc<to_client::UpdateLogGadget>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->args, (Values{std::string("Ana"), std::string("TAG"), std::int32_t{1}, kind}));
    // A's line for its own pick-up is taken out here, so the last check can only find one caused
    // by B's.
    ASSERT_TRUE(a.Rpc<to_client::UpdateLogGadget>());
    EXPECT_FALSE(a.Receives<to_client::UpdateLogGadget>()) << "the second pick-up takes nothing";
}

TEST_F(Match, ForgedSendersAreRefused) {
    Start();
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoomWithFighter(a, b);
    // b speaks on a's fighter: neither the procedure nor a state goes anywhere.
    b.Send<to_server::Flip>(a.fighter, {std::int32_t{1}});
    // The state is stopped in B's own client, which knows it does not own the view. The Flip above
    // does go out, and it is the server that refuses it.
    EXPECT_EQ(b.client.SendState(a.fighter, {1.0f}), netlib::SendResult::NotOwner);
    EXPECT_FALSE(a.Receives<to_client::OnFlipNetwork>());
    EXPECT_FALSE(b.Receives<to_client::OnFlipNetwork>(1ms));
    // The log line shows that the call reached the server and was refused there, so the silence
    // above is not just a lost packet.
    EXPECT_TRUE(server->WaitForLog("on a view of another player", 1s));
}

// The limit is 3, and exactly three bad packets are sent. A and B share the server with the raw
// peer and must still be able to chat afterwards.
TEST_F(Match, APeerSendingMalformedPacketsIsDroppedAndTheOthersGoOn) {
    Start(R"({"malformedLimit": 3})");
    auto& a = table->Add();
    auto& b = table->Add();
    TwoInRoom(a, b);
    netlib_test::RawPeer raw;
    raw.Connect(server->Port());
    ASSERT_TRUE(table->PumpUntil([&] { return raw.Pump(); }, 2s));
    std::vector<std::uint8_t> login;
    // The raw peer logs in with a well-formed message first, so what follows is judged as coming
    // from a connected player.
    ASSERT_TRUE(netlib::Encode(
        netlib::LoginMessage{netlib::kWireVersion,
                             "",
                             {std::string(protocol::kProtocolVersion), std::string("Raw"),
                              std::int32_t{0}, std::string(), std::int32_t{0}}},
        login));
    raw.SendReliable(login);
    ASSERT_TRUE(server->WaitForLog("'Raw' connected", 2s));
    // A procedure on the lobby view announcing 15 values and carrying none.
    const std::string_view name = protocol::NameOf<to_server::CreateRoom>;
    // The name is preceded by its length in one byte, and 0x0F announces 15 values, as many as a
    // real CreateRoom carries. The packet ends there, so reading the first value already runs out
    // of bytes.
    const std::string bytes = std::string{0x02, 0x01, static_cast<char>(name.size())} +
                              std::string(name) + std::string{0x0F};
    const std::vector<std::uint8_t> truncated(bytes.begin(), bytes.end());
    for (int i = 0; i < 3; ++i) {
        raw.SendReliable(truncated);
    }
    // The raw peer is not in the table, so the condition pumps it, while PumpUntil keeps A and B
    // going.
    ASSERT_TRUE(table->PumpUntil(
        [&] {
            raw.Pump();
            return raw.Closed();
        },
        3s));
    EXPECT_TRUE(server->WaitForLog("too many malformed packets", 1s));
    a.Send<to_server::UpdateChat>(a.roomView, {std::string("still here")});
    EXPECT_TRUE(b.Rpc<to_client::UpdateChat>());
}

}  // namespace
}  // namespace server_test
