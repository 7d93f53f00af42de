/*
 * Tests here run a real server and its clients on loopback UDP in one thread, so nothing is
 * delivered unless the loop, or a hand-written poll, pumps both ends. The usual path is to join
 * clients, queue a call, run the loop until an event or handler entry appears, then check the
 * details. Client events pile up per index in the loop, while what the server saw collects in the
 * shared handler. Tests that need special limits call StartServer with their own config before any
 * client joins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <optional>
#include <set>
#include <thread>

#include "netlib/net_client.h"
#include "netlib/net_server.h"
#include "support/raw_datagrams.h"
#include "support/raw_peer.h"
#include "support/server_fixture.h"

namespace netlib {
namespace {

using netlib_test::Loopback;
using namespace std::chrono_literals;

using ClientServer = netlib_test::ServerFixture;

TEST_F(ClientServer, LoginGivesEachClientItsOwnPlayerId) {
    NetClient a;
    NetClient b;
    const auto ia = Join(a);
    const auto ib = Join(b);
    ASSERT_NE(a.LocalPlayerId(), 0);
    EXPECT_NE(a.LocalPlayerId(), b.LocalPlayerId());
    // Comparing whole sets also catches a player the handler should not have, not just a missing
    // one.
    EXPECT_EQ(handler.players, (std::set<PlayerId>{a.LocalPlayerId(), b.LocalPlayerId()}));
    const auto* connected = loop->Find<ConnectedEvent>(ia);
    ASSERT_NE(connected, nullptr);
    EXPECT_EQ(connected->player, a.LocalPlayerId());
    EXPECT_NE(loop->Find<ConnectedEvent>(ib), nullptr);
}

TEST_F(ClientServer, ProceduresTravelBothWaysInOrder) {
    NetClient a;
    const auto ia = Join(a);
    // All 50 calls are queued before the loop pumps again, so order has to survive a backlog and
    // not just one call at a time.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(a.Rpc(1, "Echo", {std::int32_t{i}, Vec3{1, 2, 3}}), SendResult::Queued);
    }
    // Events are never cleared, so each check counts afresh from the start of the history.
    ASSERT_TRUE(loop->RunUntil([&] {
        int n = 0;
        for (const auto& e : loop->Events(ia)) {
            n += std::holds_alternative<RpcEvent>(e);
        }
        return n == 50;
    }));
    int expected = 0;
    for (const auto& e : loop->Events(ia)) {
        if (const auto* rpc = std::get_if<RpcEvent>(&e)) {
            EXPECT_EQ(rpc->name, "Echoed");
            EXPECT_EQ(rpc->view, 1);
            // The echoed numbers must run 0, 1, 2 up to 49; a swapped or repeated reply breaks the
            // match at its first position.
            EXPECT_EQ(*ArgAt<std::int32_t>(rpc->args, 0), expected++);
        }
    }
    EXPECT_EQ(handler.rpcs.front().first, a.LocalPlayerId());
}

TEST_F(ClientServer, CreatedViewsCarryOwnerAndDataAndOnlyTheOwnerStreams) {
    NetClient a;
    NetClient b;
    const auto ia = Join(a);
    const auto ib = Join(b);
    ASSERT_EQ(a.Instantiate("Fighter", {std::string("data"), std::int32_t{7}}), SendResult::Queued);
    ASSERT_TRUE(loop->RunUntil([&] { return loop->Find<ViewCreatedEvent>(ib) != nullptr; }));
    // Copied, not kept as a pointer: Find points into the event list, which may reallocate when
    // later pumping appends to it.
    const auto created = *loop->Find<ViewCreatedEvent>(ib);
    EXPECT_EQ(created.owner, a.LocalPlayerId());
    EXPECT_EQ(created.templateName, "Fighter");
    EXPECT_EQ(created.initialData, (Values{std::string("data"), std::int32_t{7}}));
    // b having heard of the view does not mean that a has, so ownership gets a wait of its own
    // before a sends state.
    ASSERT_TRUE(loop->RunUntil([&] { return a.Owns(created.view); }));
    EXPECT_FALSE(b.Owns(created.view));

    // The refusal comes from the call itself, with no pumping in between.
    EXPECT_EQ(b.SendState(created.view, {1.0f}), SendResult::NotOwner);
    // With the clock past 0.2, a send time left at zero would fail the lower bound checked below.
    ASSERT_TRUE(loop->RunUntil([&] { return a.Time() > 0.2; }));
    const double before = a.Time();
    ASSERT_EQ(a.SendState(created.view, {Vec3{1, 2, 3}, std::string("W")}), SendResult::Queued);
    ASSERT_TRUE(loop->RunUntil([&] { return loop->Find<StateEvent>(ib) != nullptr; }));
    const auto* state = loop->Find<StateEvent>(ib);
    EXPECT_EQ(state->view, created.view);
    EXPECT_EQ(state->values, (Values{Vec3{1, 2, 3}, std::string("W")}));
    // Send times are on the shared clock: the receiver sees an age of a few milliseconds.
    EXPECT_GE(state->sendTime, before - 0.002);
    EXPECT_LT(b.Time() - state->sendTime, 0.5);
    EXPECT_EQ(loop->Find<StateEvent>(ia), nullptr) << "the owner does not get its own state";

    server->RemoveView(created.view);
    ASSERT_TRUE(loop->RunUntil([&] { return loop->Find<ViewRemovedEvent>(ib) != nullptr; }));
    EXPECT_EQ(loop->Find<ViewRemovedEvent>(ib)->view, created.view);
}

TEST_F(ClientServer, ClocksAgreeWithTheServer) {
    NetClient a;
    Join(a);
    loop->RunFor(700ms);
    // Dividing by 1000.0 keeps the fraction, so 712 ms becomes 0.712 s. Both clocks are read back
    // to back with no pumping between, which leaves the 10 ms tolerance for the clock difference
    // itself.
    const double serverSeconds = server->TimeMs() / 1000.0;
    EXPECT_NEAR(a.Time(), serverSeconds, 0.01);
}

TEST_F(ClientServer, ADepartingPlayersViewsAreRemovedForTheOthers) {
    NetClient a;
    NetClient b;
    Join(a);
    const auto ib = Join(b);
    ASSERT_EQ(a.Instantiate("Fighter", {}), SendResult::Queued);
    ASSERT_TRUE(loop->RunUntil([&] { return loop->Find<ViewCreatedEvent>(ib) != nullptr; }));
    // Read while still connected, so the check does not depend on what a client reports after
    // leaving.
    const PlayerId leaver = a.LocalPlayerId();
    a.Disconnect();
    ASSERT_TRUE(loop->RunUntil([&] { return loop->Find<ViewRemovedEvent>(ib) != nullptr; }));
    // Equality with a one-element list also rules out a departure reported twice.
    EXPECT_EQ(handler.left, std::vector<PlayerId>{leaver});
}

TEST_F(ClientServer, ServerDisconnectReachesTheClientAsDisconnected) {
    NetClient a;
    const auto ia = Join(a);
    ASSERT_EQ(a.Rpc(1, "Echo", {}), SendResult::Queued);
    // The server must have handled the call before it disconnects the player, or there would be no
    // earlier reply whose arrival could be checked.
    ASSERT_TRUE(loop->RunUntil([&] { return !handler.rpcs.empty(); }));
    server->Disconnect(a.LocalPlayerId());
    ASSERT_TRUE(loop->RunUntil([&] { return loop->Find<DisconnectedEvent>(ia) != nullptr; }));
    EXPECT_EQ(loop->Find<DisconnectedEvent>(ia)->reason, DisconnectReason::Disconnected);
    EXPECT_NE(loop->Find<RpcEvent>(ia), nullptr) << "what was queued before arrives first";
    EXPECT_EQ(handler.left.size(), 1u);
    EXPECT_EQ(a.Rpc(1, "Echo", {}), SendResult::NotConnected);
}

TEST_F(ClientServer, RefusedConnectionsReportTheirKind) {
    NetServerConfig config;
    config.maxPlayers = 1;
    config.password = "secret";
    StartServer(config);
    // The loop keeps a pointer to every client added and polls it on each step. A deque leaves
    // existing elements in place as it grows, and declaring it outside the lambda keeps refused
    // clients alive for later calls.
    std::deque<NetClient> clients;
    auto refusal = [&](std::string password, std::string first) -> std::optional<ConnectFailure> {
        NetClient& client = clients.emplace_back();
        const auto index = loop->Add(client);
        client.Connect("127.0.0.1", server->Port(), password, {first});
        // A timeout gives nullopt, which equals no failure kind, so the caller's expectation fails
        // instead of a null pointer being read.
        if (!loop->RunUntil([&] { return loop->Find<ConnectFailedEvent>(index) != nullptr; })) {
            return std::nullopt;
        }
        EXPECT_FALSE(client.IsConnected());
        // The server said no: told apart from a server that never answers.
        EXPECT_EQ(loop->Find<ConnectFailedEvent>(index)->answer, ServerAnswer::Refused);
        return loop->Find<ConnectFailedEvent>(index)->kind;
    };
    EXPECT_EQ(refusal("nope", "hello"), ConnectFailure::ConnectionFailed) << "wrong password";
    EXPECT_EQ(refusal("secret", "refuse"), ConnectFailure::ConnectionFailed) << "login values";
    NetClient seated;
    // Seated only after the first two refusals: with one place in all, joining earlier would leave
    // the server full and blur why those were refused.
    Join(seated, "secret");
    EXPECT_EQ(refusal("secret", "hello"), ConnectFailure::LimitedPlayers) << "full server";
    EXPECT_EQ(handler.players.size(), 1u);
}

TEST_F(ClientServer, NoServerMeansConnectionFailed) {
    // The port has to be read before the server is destroyed; afterwards it serves as an address
    // where this server no longer answers.
    const std::uint16_t port = server->Port();
    // The loop holds a reference to the server, so it goes first.
    loop.reset();
    server.reset();
    NetClientOptions options;
    // Well below the 5 s deadline of the loop below, so the client gives up long before the test
    // does.
    options.timeoutMs = 300;
    NetClient client(options);
    client.Connect("127.0.0.1", port, "", {});
    const auto end = std::chrono::steady_clock::now() + 5s;
    std::optional<ConnectFailedEvent> failure;
    // Polled by hand because Loopback cannot run without a server. The event is copied out so that
    // it outlives the poll that returned it.
    while (!failure && std::chrono::steady_clock::now() < end) {
        for (const auto& e : client.Poll()) {
            if (const auto* failed = std::get_if<ConnectFailedEvent>(&e)) {
                failure = *failed;
            }
        }
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, ConnectFailure::ConnectionFailed);
    EXPECT_EQ(failure->answer, ServerAnswer::None);
}

TEST_F(ClientServer, ForgedViewsAreNotDelivered) {
    NetClient a;
    NetClient b;
    Join(a);
    const auto ib = Join(b);
    auto serverView = server->CreateView(kServerPlayer, "Room", {});
    server->ShowView(*serverView, a.LocalPlayerId());
    auto ownedByB = server->CreateView(b.LocalPlayerId(), "Fighter", {});
    server->ShowView(*ownedByB, b.LocalPlayerId());
    ASSERT_TRUE(loop->RunUntil([&] { return loop->Find<ViewCreatedEvent>(ib) != nullptr; }));
    // b may not call procedures on a's server view it was never shown, and a may not call on
    // b's fighter.
    ASSERT_EQ(b.Rpc(*serverView, "Touch", {}), SendResult::Queued);
    // Queued shows that the client does not stop the call, so it is the server that has to filter
    // it.
    ASSERT_EQ(a.Rpc(*ownedByB, "Flip", {std::int32_t{1}}), SendResult::Queued);
    ASSERT_EQ(a.Rpc(*serverView, "Allowed", {}), SendResult::Queued);
    ASSERT_TRUE(loop->RunUntil([&] { return !handler.rpcs.empty(); }));
    // Flip was queued ahead of Allowed by the same client, but Touch comes over b's own connection
    // and may be later. The extra 50 ms give it time to show up before the count is taken.
    loop->RunFor(50ms);
    ASSERT_EQ(handler.rpcs.size(), 1u);
    EXPECT_EQ(handler.rpcs[0].second.name, "Allowed");
}

TEST_F(ClientServer, APeerThatKeepsSendingGarbageIsDroppedAndOthersGoOn) {
    NetServerConfig config;
    config.malformedLimit = 3;
    StartServer(config);
    NetClient good;
    const auto ig = Join(good);
    netlib_test::RawPeer raw;
    raw.Connect(server->Port());
    ASSERT_TRUE(loop->RunUntil([&] { return raw.Pump(); }));
    std::vector<std::uint8_t> login;
    ASSERT_TRUE(Encode(LoginMessage{kWireVersion, "", {std::string("x")}}, login));
    raw.SendReliable(login);
    // The good client and the raw peer. The raw peer has to be a logged-in player first, so that
    // its removal shows in the count below.
    ASSERT_TRUE(loop->RunUntil([&] { return handler.players.size() == 2; }));
    // A procedure whose single value has an unknown type tag.
    const std::vector<std::uint8_t> garbage = {0x02, 0x01, 0x01, 'A', 0x01, 0x09};
    // Three messages, exactly the malformedLimit set above.
    for (int i = 0; i < 3; ++i) {
        raw.SendReliable(garbage);
    }
    // The raw peer is not one of the loop's clients, so the condition has to pump it for the close
    // to be noticed.
    ASSERT_TRUE(loop->RunUntil([&] {
        raw.Pump();
        return raw.Closed();
    }));
    EXPECT_EQ(handler.players.size(), 1u);
    ASSERT_EQ(good.Rpc(1, "Echo", {}), SendResult::Queued);
    EXPECT_TRUE(loop->RunUntil([&] { return loop->Find<RpcEvent>(ig) != nullptr; }));
}

TEST_F(ClientServer, TheGuardDropsUnsoundFragmentsBeforeEnetSeesThem) {
    NetClient good;
    const auto ig = Join(good);
    // ENet header with the sent-time flag, then a reliable fragment command whose total length
    // is below its fragment count.
    const std::uint8_t datagram[] = {0x80, 0x00, 0x00, 0x01, 0x88, 0x00, 0x00, 0x01, 0x00, 0x01,
                                     0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00,
                                     0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0xAB};
    netlib_test::SendDatagram(server->Port(), datagram);
    std::uint64_t rejected = 0;
    // TakeTraffic hands over what was counted since the previous call, so the amounts are summed;
    // looking only at the last one could miss the rejection.
    ASSERT_TRUE(loop->RunUntil([&] {
        rejected += server->TakeTraffic().rejectedDatagrams;
        return rejected > 0;
    }));
    // A full round trip after the rejection shows that the connected player was not disturbed.
    ASSERT_EQ(good.Rpc(1, "Echo", {}), SendResult::Queued);
    EXPECT_TRUE(loop->RunUntil([&] { return loop->Find<RpcEvent>(ig) != nullptr; }));
}

}  // namespace
}  // namespace netlib
