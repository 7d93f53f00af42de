// End to end: the lobby road from login to a match and back, and the lobby's refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "protocol/names.h"
#include "support/server_test.h"

namespace server_test {
namespace {

namespace to_server = protocol::to_server;
namespace to_client = protocol::to_client;

using netlib::ArgAt;
using netlib::Values;
using nlohmann::json;

// Reads through the result of ArgAt without checking it, so value i must exist and be a text.
// Callers first assert that the event arrived.
std::string Text(const netlib::RpcEvent& e, std::size_t i) {
    return *ArgAt<std::string>(e.args, i);
}
// The same precondition as for Text: value i must exist and be an int32.
int Int(const netlib::RpcEvent& e, std::size_t i) {
    return *ArgAt<std::int32_t>(e.args, i);
}

// The template argument chooses the request, the open list by default or the private one. Both are
// answered with the same ServerList call. If no answer comes the result is a JSON null, which
// differs from an empty array, so silence can't pass for "no rooms".
template <class List = to_server::OpenServerList>
json RoomList(TestPlayer& player) {
    player.Lobby<List>();
    auto list = player.Rpc<to_client::ServerList>();
    return list ? json::parse(Text(*list, 0)) : json();
}

using Road = ServerTest;

// Walks through one whole session with a single player. The order matters: each step relies on the
// state left by the one before, from the empty list at the start to the empty list after the room
// is gone.
TEST_F(Road, LobbyToMatchToLobby) {
    Start();
    auto& a = table->Add();
    a.Connect({std::string(protocol::kProtocolVersion), std::string("Ana"), std::int32_t{77},
               std::string("TAG"), std::int32_t{1}});
    auto welcome = a.Rpc<to_client::ConectadoComSucesso>();
    ASSERT_TRUE(welcome);
    // The welcome comes on view 1, the lobby's view, since the player has no room yet.
    EXPECT_EQ(welcome->view, 1);
    EXPECT_EQ(welcome->args, Values{std::int32_t{1}}) << "the configured coin rate";
    EXPECT_EQ(RoomList(a), json::array());

    auto roomId = a.CreateRoom("Arena One");
    ASSERT_TRUE(roomId);
    const json list = RoomList(a);
    ASSERT_EQ(list.size(), 1u);
    const json& record = list[0];
    EXPECT_EQ(record["N"], "Arena One");
    EXPECT_EQ(record["ID"], *roomId);
    EXPECT_EQ(record["M"], 0);
    EXPECT_EQ(record["MP"], 10);
    // The creator counts as present as soon as the room exists, before JoinGroup is called.
    EXPECT_EQ(record["CP"], 1);
    EXPECT_EQ(record["MT"], "DM");
    EXPECT_EQ(record["GT"], "NR");
    // Asks with contains because reading an absent key with [] from a const JSON object is not
    // allowed.
    EXPECT_FALSE(record.contains("P")) << "an open room has no password marker";

    auto joined = a.JoinGroup();
    ASSERT_TRUE(joined);
    // Two scores, both 0 in a new room.
    EXPECT_EQ(joined->args, (Values{std::int32_t{0}, std::int32_t{0}}));
    auto entered = a.Rpc<to_client::UpdateLog>();
    ASSERT_TRUE(entered);
    // From here on messages come on the room's own view and no longer on the lobby's.
    EXPECT_EQ(entered->view, a.roomView);
    EXPECT_EQ(entered->args,
              (Values{std::string("Ana"), std::string("TAG"), std::string("#0"), std::int32_t{1}}));

    auto fighter = a.Respawn();
    ASSERT_TRUE(fighter);
    // The nickname, the tag and the final 1 are the values given at login, and the player id is
    // the one the connection assigned. The server therefore has to remember them from the login
    // until the fighter is created.
    const Values expected = {std::string("Ana"), a.client.LocalPlayerId(),
                             std::string("NT"),  std::string("{\"characterSkin\":0}"),
                             std::string("[]"),  std::int32_t{2},
                             std::string("TAG"), std::int32_t{1}};
    EXPECT_EQ(fighter->initialData, expected);

    a.Lobby<to_server::AbandonarPartida>();
    // Leaving has to remove the fighter as well as the player. The callback is awaited before the
    // list is read, so the list shows the state after the departure.
    EXPECT_TRUE(a.Removed(fighter->view));
    ASSERT_TRUE(a.Rpc<to_client::AbandonarPartidaCallback>());
    EXPECT_EQ(RoomList(a), json::array()) << "an empty room vanishes";
}

// The counterpart of the previous test's ending: the same departure, but the room stays in the
// list with 0 players.
TEST_F(Road, EmptyRoomsStayWhenTheSettingsKeepThem) {
    Start(R"({"keepEmptyRooms": true})");
    auto& a = table->Add();
    ASSERT_TRUE(a.Login("Ana"));
    ASSERT_TRUE(a.CreateRoom("Kept"));
    a.Lobby<to_server::AbandonarPartida>();
    ASSERT_TRUE(a.Rpc<to_client::AbandonarPartidaCallback>());
    const json list = RoomList(a);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["CP"], 0);
}

TEST_F(Road, RoomRequestsAreRefusedWithTheirCodes) {
    Start();
    auto& owner = table->Add();
    auto& guest = table->Add();
    ASSERT_TRUE(owner.Login("Owner"));
    ASSERT_TRUE(guest.Login("Guest"));
    // Creates a private room for two players on map 3. The small limit lets the guest fill it
    // later, so that a third player meets a full room.
    auto secret = owner.CreateRoom("Secret", "DM", false, "hunter2", 2, 3);
    ASSERT_TRUE(secret);

    // The private list shows the room to players who don't have the password, so it must reveal
    // only that there is one.
    const json privateList = RoomList<to_server::PrivateServerList>(guest);
    ASSERT_EQ(privateList.size(), 1u);
    EXPECT_EQ(privateList[0]["P"], "*") << "the list carries a marker, never the password";
    EXPECT_EQ(RoomList(guest), json::array()) << "private rooms are not in the open list";

    struct Case {
        const char* what;
        Values args;
        const char* code;
    };
    // A missing and a wrong password get the same code, while an unknown room has a code of its
    // own.
    const std::vector<Case> cases = {
        {"unknown room", {std::int32_t{999}}, "#01"},
        {"no password", {std::int32_t{*secret}}, "#03"},
        {"wrong password", {std::int32_t{*secret}, std::string("hunter3")}, "#03"},
    };
    for (const auto& c : cases) {
        guest.Lobby<to_server::ConnectRoom>(c.args);
        auto error = guest.Rpc<to_client::Error>();
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(Text(*error, 0), c.code) << c.what;
    }
    // The three refusals above leave the guest in the lobby and free to try again. This entry
    // takes the second and last place.
    guest.Lobby<to_server::ConnectRoom>({std::int32_t{*secret}, std::string("hunter2")});
    ASSERT_TRUE(guest.Rpc<to_client::ConnectedToRoom>());

    auto& third = table->Add();
    ASSERT_TRUE(third.Login("Third"));
    // The password is right this time, so "#02" can only come from the lack of a free place.
    third.Lobby<to_server::ConnectRoom>({std::int32_t{*secret}, std::string("hunter2")});
    auto full = third.Rpc<to_client::Error>();
    ASSERT_TRUE(full);
    EXPECT_EQ(Text(*full, 0), "#02");
    // The only existing room is private and full, so there is none to pick, and the code is the
    // same as for an unknown room.
    third.Lobby<to_server::ConnectRandomRoom>();
    auto none = third.Rpc<to_client::Error>();
    ASSERT_TRUE(none);
    EXPECT_EQ(Text(*none, 0), "#01") << "no open room to pick";
}

TEST_F(Road, InvalidRoomSettingsAreRefused) {
    Start();
    auto& a = table->Add();
    ASSERT_TRUE(a.Login("Ana"));
    struct Case {
        const char* what;
        Values args;
    };
    // Starts from settings that are valid and changes one value, so each case has a single fault
    // and its refusal can't be due to another.
    auto args = [](auto change) {
        Values v = CreateRoomArgs("Room", "", 0, 10, "DM", false);
        change(v);
        return v;
    };
    // The indexes are positions in the CreateRoom call: 0 is the name, 2 the map, 3 the player
    // limit, 4 the game mode, 5 the match, 6 the character type, 12 the stake and 14 the game
    // type. The limits are tried one step outside: 11 players where the map takes 10, and a name
    // of 25 characters where 24 fit.
    const std::vector<Case> cases = {
        {"unknown map", args([](Values& v) { v[2] = std::int32_t{42}; })},
        {"more players than the map", args([](Values& v) { v[3] = std::int32_t{11}; })},
        {"no players", args([](Values& v) { v[3] = std::int32_t{0}; })},
        {"unknown game mode", args([](Values& v) { v[4] = std::string("X"); })},
        {"match code in the wrong case", args([](Values& v) { v[5] = std::string("dm"); })},
        {"unknown character type", args([](Values& v) { v[6] = std::string("X"); })},
        {"unknown game type", args([](Values& v) { v[14] = std::string("X"); })},
        {"empty name", args([](Values& v) { v[0] = std::string(); })},
        {"name too long", args([](Values& v) { v[0] = std::string(25, 'n'); })},
        {"negative stake", args([](Values& v) { v[12] = std::int32_t{-1}; })},
        {"fourteen values", args([](Values& v) { v.pop_back(); })},
        {"text for a number", args([](Values& v) { v[2] = std::string("0"); })},
    };
    // Settings that break a rule and calls that can't be decoded, such as fourteen values or a
    // text for a number, get the same "#04". The client needs an answer in both cases, or it would
    // wait for a room that never comes.
    for (const auto& c : cases) {
        a.Lobby<to_server::CreateRoom>(c.args);
        auto error = a.Rpc<to_client::Error>();
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(Text(*error, 0), "#04") << c.what;
    }
    // The name has exactly 24 characters and the room asks for all 10 players, so both limits are
    // inclusive. It also shows that the player can still create a room after twelve refusals.
    auto fits = a.CreateRoom("Twenty four characters!!", "DM", false, "", 10, 0);
    EXPECT_TRUE(fits) << "the longest name and the map's player count are accepted";
}

// The server has room for one client only. The refused logins must not keep that place, or the
// valid login further down would find the server full.
TEST_F(Road, LoginRefusals) {
    Start(R"({"password": "letmein"})", {"--max-clients", "1"});
    struct Case {
        const char* what;
        Values login;
        std::string password;
    };
    const Values good = {std::string(protocol::kProtocolVersion), std::string("Ana"),
                         std::int32_t{1}, std::string(""), std::int32_t{0}};
    // Copies the valid login and replaces value i, leaving the original intact for the other
    // cases.
    auto with = [&](std::size_t i, netlib::Value v) {
        Values login = good;
        login[i] = std::move(v);
        return login;
    };
    // Only the first case has the wrong password. The others send the right one, so their refusal
    // comes from the login values.
    const std::vector<Case> cases = {
        {"wrong server password", good, "nope"},
        {"four values", Values(good.begin(), good.end() - 1), "letmein"},
        {"empty nickname", with(1, std::string()), "letmein"},
        {"nickname too long", with(1, std::string(21, 'x')), "letmein"},
        {"colour outside the data", with(4, std::int32_t{3}), "letmein"},
        {"number for a text", with(3, std::int32_t{0}), "letmein"},
    };
    for (const auto& c : cases) {
        // Each case uses a new player, because a refusal ends the connection attempt.
        auto& p = table->Add();
        p.Connect(c.login, c.password);
        auto failed = p.Next<netlib::ConnectFailedEvent>();
        ASSERT_TRUE(failed) << c.what;
        // The client sees the same failure for a wrong password and for bad login values, so the
        // answer does not tell which of them was at fault.
        EXPECT_EQ(failed->kind, netlib::ConnectFailure::ConnectionFailed) << c.what;
        EXPECT_EQ(failed->answer, netlib::ServerAnswer::Refused) << c.what;
    }

    auto& old = table->Add();
    // An outdated version is treated differently: the client is let in far enough to receive
    // FailedVersion, and is disconnected afterwards. This way it learns the reason.
    old.Connect(with(0, std::string("0")), "letmein");
    EXPECT_TRUE(old.Rpc<to_client::FailedVersion>());
    EXPECT_TRUE(old.Next<netlib::DisconnectedEvent>());

    auto& seated = table->Add();
    ASSERT_TRUE(seated.Login("Seated", "letmein"));
    // The login is valid but the only place is taken. The failure kind is LimitedPlayers, so the
    // client can tell a full server from a refused login.
    auto& late = table->Add();
    late.Connect(good, "letmein");
    auto full = late.Next<netlib::ConnectFailedEvent>();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->kind, netlib::ConnectFailure::LimitedPlayers);
}

TEST_F(Road, CoinRateChangesOnlyForOperators) {
    // Operators are recognised by their address. The one listed is not the address the test
    // players connect from, as the next test shows, so this player has no special rights.
    Start(R"({"coinRate": 2, "operators": ["127.0.0.2"]})");
    auto& player = table->Add();
    ASSERT_TRUE(player.Login("Ana"));
    player.Lobby<to_server::SetCoinRate>({std::int32_t{5}});
    auto feedback = player.Rpc<to_client::CoinEventFeedback>();
    ASSERT_TRUE(feedback);
    // The request is still answered, with the rate in force. 2 is the configured rate and 5 the
    // one asked for.
    EXPECT_EQ(Int(*feedback, 0), 2) << "a player who is no operator sees the rate unchanged";
}

TEST_F(Road, OperatorsSetTheCoinRateForEveryone) {
    Start(R"({"operators": ["127.0.0.1"]})");
    auto& op = table->Add();
    auto& other = table->Add();
    ASSERT_TRUE(op.Login("Op"));
    ASSERT_TRUE(other.Login("Other"));
    op.Lobby<to_server::SetCoinRate>({std::int32_t{3}});
    auto mine = op.Rpc<to_client::CoinEventFeedback>();
    // The other player sent nothing, so this feedback shows that a change is announced to all who
    // are connected and not just to the one who asked.
    auto theirs = other.Rpc<to_client::CoinEventFeedback>();
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(Int(*mine, 0), 3);
    EXPECT_EQ(Int(*theirs, 0), 3);
    // A player who logs in after the change gets the new rate in the welcome, so the server keeps
    // it and does not go back to the configured one.
    auto& late = table->Add();
    late.Connect({std::string(protocol::kProtocolVersion), std::string("Late"), std::int32_t{0},
                  std::string(), std::int32_t{0}});
    auto welcome = late.Rpc<to_client::ConectadoComSucesso>();
    ASSERT_TRUE(welcome);
    EXPECT_EQ(Int(*welcome, 0), 3);
}

TEST_F(Road, LobbyMessagesReachTheLobbyOnlyAndAreRateLimited) {
    Start(R"({"lobbyMessageRate": {"messages": 2, "seconds": 60}})");
    auto& a = table->Add();
    auto& b = table->Add();
    auto& playing = table->Add();
    ASSERT_TRUE(a.Login("Ana"));
    ASSERT_TRUE(b.Login("Bea"));
    ASSERT_TRUE(playing.Login("Cid"));
    // Creating a room takes this player out of the lobby while the connection stays open.
    ASSERT_TRUE(playing.CreateRoom("Busy"));
    a.Lobby<to_server::ServerMessage>({std::string("hello all")});
    auto line = b.Rpc<to_client::ReceiveMessage>();
    ASSERT_TRUE(line);
    // The sender supplies only the text. The server adds the nickname, the tag and the last number
    // from what it knows of the sender.
    EXPECT_EQ(line->args, (Values{std::string("Ana"), std::string("TAG"), std::string("hello all"),
                                  std::int32_t{1}}));
    EXPECT_TRUE(a.Rpc<to_client::ReceiveMessage>()) << "the sender sees its own line";
    EXPECT_FALSE(playing.Receives<to_client::ReceiveMessage>())
        << "players in a room are not in the lobby";

    // "hello all" was the first of the two lines allowed in 60 s, so "two" still passes and
    // "three" is over the limit.
    a.Lobby<to_server::ServerMessage>({std::string("two")});
    a.Lobby<to_server::ServerMessage>({std::string("three")});
    // Takes "two" out of the queue, so that the next check can only meet the third line.
    ASSERT_TRUE(b.Rpc<to_client::ReceiveMessage>());
    EXPECT_FALSE(b.Receives<to_client::ReceiveMessage>())
        << "the third line in a minute is dropped";

    // The new nickname must already apply to the message sent right after it. Bea's line also gets
    // through although Ana has used up her limit, so lines are counted per sender.
    b.Lobby<to_server::ChangeNickname>({std::string("Beatriz")});
    b.Lobby<to_server::ServerMessage>({std::string("hi")});
    auto renamed = b.Rpc<to_client::ReceiveMessage>();
    ASSERT_TRUE(renamed);
    EXPECT_EQ(Text(*renamed, 0), "Beatriz");
}

TEST_F(Road, ProceduresWithWrongArgumentsCountAgainstTheSender) {
    // Three malformed calls are allowed for, and the loop below sends exactly three, so the last
    // one ends the connection.
    Start(R"({"malformedLimit": 3})");
    auto& a = table->Add();
    auto& b = table->Add();
    ASSERT_TRUE(a.Login("Ana"));
    ASSERT_TRUE(b.Login("Bea"));
    for (int i = 0; i < 3; ++i) {
        // A text where a number is expected can't be decoded, so the rate is never touched and the
        // call only adds to the sender's count.
        a.Lobby<to_server::SetCoinRate>({std::string("lots")});
    }
    auto gone = a.Next<netlib::DisconnectedEvent>();
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->reason, netlib::DisconnectReason::Disconnected);
    EXPECT_TRUE(server->WaitForLog("too many malformed packets", 1s));
    // The count belongs to one connection: the other player still gets answers after the sender
    // has been cut off.
    b.Lobby<to_server::OpenServerList>();
    EXPECT_TRUE(b.Rpc<to_client::ServerList>());
}

}  // namespace
}  // namespace server_test
