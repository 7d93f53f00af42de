// The lobby client against a real skyfray-server on a free loopback port, reading the same
// authored data as the client; other players are plain protocol clients.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "client/frame/scene_names.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/network/network_client.h"
#include "client/records/create_room_data.h"
#include "client/records/map_list.h"
#include "client/records/others.h"
#include "client/stores/user_data.h"
#include "client/ui/sound_manager.h"
#include "engine/audio_source.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "netlib/net_server.h"
#include "protocol/room_props.h"
#include "protocol/send.h"
#include "support/players.h"
#include "support/server_process.h"
#include "support/test_data_dir.h"

namespace {

using namespace std::chrono_literals;
using server_test::ServerProcess;
using server_test::Table;
using server_test::TestPlayer;
using testsupport::AuthoredContent;
namespace ts = protocol::to_server;
namespace tc = protocol::to_client;

// The numbers under which SetUp registers these two scenes. Tests load by number but compare
// names, so each scene must keep a number of its own.
constexpr int kGameIndex = 5;
constexpr int kLojaIndex = 6;

// A room of the authored rules, made by another player.
class NetworkClientTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        // Set before the world builds the hub, so that the resource folder is already known when
        // its components need it.
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
        world.emplace();
        world->Provide(*storage);
        // The template and the scenes have to be registered before the first scene is loaded and
        // the hub is looked up.
        RegisterStaticComponentsTemplate(*world, AuthoredContent());
        for (auto [name, index] : {std::pair{scenes::kStart, scenes::kStartIndex},
                                   {scenes::kMultiplayer, scenes::kMultiplayerIndex},
                                   {scenes::kGame, kGameIndex},
                                   {scenes::kLoja, kLojaIndex}}) {
            // The scenes are empty: the tests only look at which one is active, not at what is in
            // it.
            world->RegisterScene(name, index, [](engine::World&) {});
        }
        world->LoadSceneNow(kGameIndex);
        hub = StaticComponents::Instance(*world);
        ASSERT_NE(hub, nullptr);
        // The hub gets one frame before its network client is fetched.
        world->Frame(0.02f);
        client = hub->networkClient.Get();
        ASSERT_NE(client, nullptr);
        // A fixed identity, so that the login does not depend on a stored profile. A test may
        // replace it before connecting.
        client->identity = [] { return LobbyIdentity{"Ana", 42}; };
    }
    // The order matters. The other players and the client's world go first, so that nothing is
    // still using the server when it is stopped, and the data folder goes last because the world
    // was given its storage.
    void TearDown() override {
        table.reset();
        world.reset();
        // Null when a test never started a server or has already stopped it itself.
        if (server) {
            EXPECT_EQ(server->Stop(), 0) << server->Log();
        }
        DataDirTest::TearDown();
    }

    // The configuration is JSON text, and "{}" sets nothing. A test may call this again after
    // stopping the previous server; the table is replaced too, since its players belong to the old
    // port.
    void StartServer(const std::string& config = "{}") {
        server = std::make_unique<ServerProcess>(config, std::vector<std::string>{},
                                                 SKYFRAY_SOURCE_DATA_DIR);
        // Port 0 means that the server did not come up. The assertion leaves only this helper, not
        // the test that called it.
        ASSERT_NE(server->Port(), 0) << server->Log();
        table = std::make_unique<Table>(server->Port());
    }
    Host ServerHost(const std::string& address = "127.0.0.1") const {
        return Host{address, server->Port()};
    }

    // Frames of the game, other players' polling and `alsoPump`, until `done` holds.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 3s) {
        // A steady clock, so that a change of the system time cannot shorten or stretch the wait.
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            world->Frame(0.02f);
            if (table) table->Pump();
            if (alsoPump) alsoPump();
            if (done()) return true;
            // Leaves the processor to the server, which is a separate process and has to answer in
            // the meantime.
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // Frames for a while, for what must not happen.
    void PumpFor(std::chrono::milliseconds duration) {
        // The condition never holds, so this runs for the whole duration; the false it returns is
        // expected.
        PumpUntil([] { return false; }, duration);
    }

    bool Connect() {
        // Remembered so that a reconnection waits for its own success. With one connection already
        // counted, the wait ends only at two.
        const int before = connections;
        // The failure action does nothing, so a refused connection shows up as a timeout and a
        // false result.
        client->Connect(
            ServerHost(), [this] { ++connections; }, [] {});
        return PumpUntil([&] { return connections > before; });
    }
    // The reference belongs to the table and dies with it. The check is not a fatal one because
    // those can only be used in functions that return nothing.
    TestPlayer& OtherPlayer(const std::string& name) {
        TestPlayer& player = table->Add();
        EXPECT_TRUE(player.Login(name));
        return player;
    }
    // Another player's room, with that player in it; its group id.
    std::int32_t OthersRoom(TestPlayer& owner, const ts::CreateRoom& room) {
        auto id = owner.CreateRoom(room);
        EXPECT_TRUE(id);
        // After a failure, which is already recorded, 0 lets the test run on without reading an
        // empty optional.
        return id.value_or(0);
    }
    std::vector<protocol::RoomProps> RoomList(RoomListKind kind) {
        // Clears the previous answer, which would otherwise end the wait at once and be read as
        // this list.
        listAnswer.reset();
        client->GetRoomData(kind, [this](const std::string& text) { listAnswer = text; });
        EXPECT_TRUE(PumpUntil([&] { return listAnswer.has_value(); }));
        auto rooms = protocol::ParseRoomList(listAnswer.value_or(""));
        EXPECT_TRUE(rooms) << rooms.Reason();
        // A list that cannot be parsed is recorded as a failure and comes back as no rooms.
        return rooms ? rooms.Value() : std::vector<protocol::RoomProps>{};
    }
    // A form with the first authored choice of each kind. It holds pointers into the authored
    // content rather than copies. The player count is passed on unchecked, so that tests can send
    // the server one that it must refuse.
    CreateRoomData Form(int mapId, int playerCount) const {
        const content::ContentSet& content = AuthoredContent();
        CreateRoomData room;
        room.map = content.mapList.GetMapById(mapId);
        room.gameTypeProperty = &content.others.gameTypeList.at(0);
        room.gameModeProperty = &content.others.gameModeList.at(0);
        room.matchProperty = &content.others.matchList.at(0);
        room.characterProperty = &content.others.characterTypeList.at(0);
        room.name = "Ana's room";
        room.playerCount = playerCount;
        return room;
    }
    const std::string& Scene() const { return world->ActiveScene().name; }
    engine::AudioSource& Music() const { return *hub->soundManager->audioSourceLoop; }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<Table> table;
    // Optional so that TearDown can destroy it before the server stops. `hub` and `client` point
    // into it and must not be used after that.
    std::optional<engine::World> world;
    StaticComponents* hub = nullptr;
    NetworkClient* client = nullptr;
    // Extra work for each turn of PumpUntil. It may refer to a test's local variables, because
    // TearDown runs no frames.
    std::function<void()> alsoPump;
    int connections = 0;
    std::optional<std::string> listAnswer;
};

TEST_F(NetworkClientTest, TheServerKnowsThePlayerByTheLoginValuesAndGivesItsCoinRate) {
    // The rate 4 should reach the profile at login. Listing the loopback address as an operator is
    // what lets this client change the rate at the end.
    StartServer(R"({"coinRate": 4, "operators": ["127.0.0.1"]})");
    // Set before connecting, because the colour travels with the login. The chat call further down
    // sends only the text.
    hub->UserData->NicknameColor(3);
    int successes = 0;
    int failures = 0;
    // By name, resolved off the main thread.
    client->Connect(
        ServerHost("localhost"), [&] { ++successes; }, [&] { ++failures; });
    ASSERT_TRUE(PumpUntil([&] { return successes == 1; }));
    EXPECT_TRUE(client->isConnected);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(hub->UserData->CoinRate(), 4);

    std::vector<tc::ReceiveMessage> lines;
    client->onLobbyMessage = [&lines](const tc::ReceiveMessage& line) { lines.push_back(line); };
    client->NetworkMessage("hello");
    ASSERT_TRUE(PumpUntil([&] { return !lines.empty(); }));
    // The name and the colour 3 come from what the server learned at login, not from the message.
    EXPECT_EQ(lines[0], (tc::ReceiveMessage{"Ana", "", "hello", 3}));

    // The lobby chat lives in the main menu; elsewhere its lines are dropped.
    TestPlayer& bea = OtherPlayer("Bea");
    world->LoadSceneNow(kLojaIndex);
    bea.Lobby<ts::ServerMessage>(protocol::Arguments(ts::ServerMessage{"from the store"}));
    // Bea gets her own line back, which proves that the server relayed it. Without this, the check
    // below could pass just because nothing had been sent.
    ASSERT_TRUE(bea.Rpc<tc::ReceiveMessage>());
    PumpFor(200ms);
    // Still only the first "hello". Bea's line reached the client while the store was the active
    // scene.
    EXPECT_EQ(lines.size(), 1u);

    // An operator's rate reaches every profile.
    client->SetCoinEvent(7);
    ASSERT_TRUE(PumpUntil([&] { return hub->UserData->CoinRate() == 7; }));
    // The new rate arrives over the same connection and must not run the success action again.
    EXPECT_EQ(successes, 1);
}

TEST_F(NetworkClientTest, EveryWayAConnectionFailsRunsTheFailureActionOnce) {
    // Room for one client, so that a single other player makes the server full.
    StartServer(R"({"maxClients": 1})");
    struct Case {
        const char* name;
        // Prepares the case just before its attempt; empty when nothing is needed.
        std::function<void()> arrange;
        Host host;
        ConnectFailure why;
    };
    const Host good = ServerHost();
    // The full server has to be the last row. Bea stays connected, and would take the only place
    // from any row after it that needs to reach the login.
    std::vector<Case> cases = {
        {"a nickname the server refuses",
         [this] { client->identity = [] {
                      return LobbyIdentity{"", 42};
                  }; }, good,
         ConnectFailure::LoginRefused},
        {"an address that does not resolve", nullptr, Host{"no-such-host.invalid", good.port},
         ConnectFailure::NoAnswer},
        {"a port that cannot be", nullptr, Host{"127.0.0.1", 0}, ConnectFailure::NoAnswer},
        {"a full server", [this] { OtherPlayer("Bea"); }, good, ConnectFailure::ServerFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the empty nickname of the first row, which would otherwise stay in force for the
        // rest.
        client->identity = [] { return LobbyIdentity{"Ana", 42}; };
        if (c.arrange) c.arrange();
        int successes = 0;
        int failures = 0;
        client->Connect(
            c.host, [&] { ++successes; }, [&] { ++failures; });
        EXPECT_TRUE(PumpUntil([&] { return failures > 0; }));
        // Keeps the game running after the first failure, so that a second call of either action
        // would be counted.
        PumpFor(100ms);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(successes, 0);
        EXPECT_FALSE(client->isConnected);
        EXPECT_EQ(client->lastConnectFailure, c.why);
    }
}

// A server of another protocol version: it lets the connection in, says so, and closes it.
class OtherVersionServer : public netlib::NetServerHandler {
public:
    // Keeps a reference only, so the server must outlive this handler.
    explicit OtherVersionServer(netlib::NetServer& server) : server_(server) {}
    netlib::LoginVerdict OnLogin(const netlib::LoginRequest&) override {
        return netlib::LoginVerdict::Accept();
    }
    // The message has to go before the disconnection: it is how the client learns that the cause
    // is the version and not a server that gave no answer.
    void OnPlayerJoined(netlib::PlayerId player) override {
        protocol::Send(server_, player, protocol::kLobbyView, tc::FailedVersion{});
        server_.Disconnect(player);
    }
    void OnPlayerLeft(netlib::PlayerId) override {}
    void OnRpc(netlib::PlayerId, const netlib::RpcMessage&) override {}
    void OnState(netlib::PlayerId, const netlib::StateMessage&) override {}

private:
    netlib::NetServer& server_;
};

TEST_F(NetworkClientTest, AServerThatClosesBeforeAcceptingTheLoginFailsTheAttempt) {
    netlib::NetServerConfig config;
    // Port 0 lets the system pick a free port, which is read back from the server below.
    config.port = 0;
    auto started = netlib::NetServer::Start(config);
    ASSERT_TRUE(started) << started.Reason();
    // Refers into `started`, which therefore has to stay alive for the whole test.
    netlib::NetServer& other = *started.Value();
    OtherVersionServer handler(other);
    // This server lives in the test's own process and moves only when it is serviced, so each turn
    // of PumpUntil handles what came in and sends what is waiting.
    alsoPump = [&] {
        other.Service(handler, std::chrono::steady_clock::now());
        other.Flush();
    };
    int failures = 0;
    // The server lets the login through, yet the attempt must not count as a success, so the
    // success action itself fails the test.
    client->Connect(
        Host{"127.0.0.1", other.Port()}, [] { ADD_FAILURE() << "accepted"; }, [&] { ++failures; });
    EXPECT_TRUE(PumpUntil([&] { return failures == 1; }));
    EXPECT_FALSE(client->isConnected);
    EXPECT_EQ(client->lastConnectFailure, ConnectFailure::OtherVersion);
}

TEST_F(NetworkClientTest, RoomListsOfEachKind) {
    StartServer();
    std::optional<std::string> offline;
    // Not connected yet: the action runs inside the call with an empty text, which is why no frame
    // is needed before the check.
    client->GetRoomData(RoomListKind::Open, [&offline](const std::string& t) { offline = t; });
    EXPECT_EQ(offline, std::string()) << "answered at once, before any frame";

    ASSERT_TRUE(Connect());
    // One open room and one with a password, so each list must hold exactly its own and leave out
    // the other.
    OthersRoom(OtherPlayer("Bea"), server_test::RoomForm("Open door"));
    OthersRoom(OtherPlayer("Cid"), server_test::RoomForm("Locked", "abc"));

    auto open = RoomList(RoomListKind::Open);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].roomName, "Open door");
    EXPECT_EQ(open[0].roomPassword, "");
    auto locked = RoomList(RoomListKind::Private);
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(locked[0].roomName, "Locked");
    EXPECT_FALSE(locked[0].roomPassword.empty()) << "marked, never the password itself";
    EXPECT_NE(locked[0].roomPassword, "abc");
    EXPECT_TRUE(RoomList(RoomListKind::Aposta).empty());
}

TEST_F(NetworkClientTest, TheFormsValuesBecomeTheRoomAndItsArenaIsPlayedAndLeft) {
    StartServer();
    ASSERT_TRUE(Connect());
    const content::ContentSet& content = AuthoredContent();
    struct Flags {
        // Over the two rooms, canFly reads true then false, useGadget false then true,
        // ignoreAttribute true twice and reverseTransformation false twice. No two share a
        // pattern, so a swapped pair cannot pass.
        bool canFly, useGadget, ignoreAttribute, reverseTransformation;
    };
    // Between them the two rooms tell every pair of switches apart.
    for (Flags flags : {Flags{true, false, true, false}, Flags{false, true, true, false}}) {
        CreateRoomData form = Form(1, 5);
        form.name = "Canyon";
        // From here on, entries other than the first are chosen, so that a value lost on the way
        // and filled in by the first choice would be noticed.
        form.gameModeProperty = &content.others.gameModeList.at(1);
        form.matchProperty = &content.others.matchList.at(1);
        form.characterProperty = &content.others.characterTypeList.at(2);
        form.gameTypeProperty = &content.others.gameTypeList.at(1);
        form.canFly = flags.canFly;
        form.useGadget = flags.useGadget;
        form.ignoreAttribute = flags.ignoreAttribute;
        form.reverseTransformation = flags.reverseTransformation;
        // No refusal is expected, so the failure action reports one along with the server's code.
        client->CreateRoom(form, [](const std::string& e) { ADD_FAILURE() << e; });
        ASSERT_TRUE(PumpUntil([&] { return Scene() == scenes::kMultiplayer; }));
        const protocol::RoomProps& room = client->roomData;
        EXPECT_EQ(room.roomName, "Canyon");
        // The form sets no password.
        EXPECT_EQ(room.roomPassword, "");
        EXPECT_EQ(room.roomMap, 1);
        EXPECT_EQ(room.roomMaxPlayers, 5);
        EXPECT_EQ(room.roomGameMode, "B");
        EXPECT_EQ(room.roomMatch, "TM");
        EXPECT_EQ(room.roomCharacterType, "V");
        EXPECT_EQ(room.roomGameType, "GF");
        EXPECT_EQ(room.roomCanFly, flags.canFly);
        EXPECT_EQ(room.roomGadgets, flags.useGadget);
        EXPECT_EQ(room.ignoreAttributes, flags.ignoreAttribute);
        EXPECT_EQ(room.reverseTransformation, flags.reverseTransformation);
        EXPECT_FALSE(room.roomGorvan);
        EXPECT_EQ(room.roomApostaValue, 0);
        EXPECT_EQ(room.roomDiamondType, 0);

        std::optional<tc::PlayerJoinedGroup> joined;
        client->onPlayerJoinedGroup = [&joined](const tc::PlayerJoinedGroup& j) { joined = j; };
        client->JoinPlayerGroup();
        ASSERT_TRUE(PumpUntil([&] { return joined.has_value(); }));
        EXPECT_EQ(*joined, (tc::PlayerJoinedGroup{0, 0}));
        EXPECT_TRUE(client->isPlaying);

        // Leaving ends the match's routines and returns to the menu; the connection stays.
        world->Routines().Start([]() -> engine::Routine {
            // Never ends by itself, so the count of zero below can only come from leaving the
            // match.
            for (;;) {
                co_await engine::NextFrame{};
            }
        }());
        client->AbandonarPartida();
        // Checked before any frame runs: the music changes at once, while the scene follows later.
        EXPECT_EQ(Music().PlayingClip(), hub->soundManager->menuSound);
        ASSERT_TRUE(PumpUntil([&] { return Scene() == scenes::kGame; }));
        EXPECT_FALSE(client->isPlaying);
        // The second pass depends on this, as it creates its room without connecting again.
        EXPECT_TRUE(client->isConnected);
        EXPECT_EQ(world->Routines().Count(), 0u);
    }
}

TEST_F(NetworkClientTest, RefusedRoomRequestsReachTheFailureActionWithTheServersCode) {
    StartServer();
    std::optional<std::string> refusal;
    // Shared by all the requests below, so `refusal` must be cleared before each one.
    const auto onFail = [&refusal](const std::string& code) { refusal = code; };

    protocol::RoomProps nowhere;
    // An id that no room has.
    nowhere.groupID = 12345;
    client->ConnectRoom(nowhere, onFail);
    EXPECT_FALSE(refusal) << "never from inside the request";
    world->Frame(0.02f);
    EXPECT_EQ(refusal, std::string(protocol::kRoomUnavailable)) << "not connected: the next frame";

    ASSERT_TRUE(Connect());
    protocol::RoomProps locked;
    locked.groupID = OthersRoom(OtherPlayer("Bea"), server_test::RoomForm("Locked", "abc"));
    protocol::RoomProps full;
    // Made for a single player, and Cid is already in it, so it is full from the start.
    full.groupID = OthersRoom(OtherPlayer("Cid"), server_test::RoomForm("Alone", "", 1));
    // Kept as functions so that each request is sent only after the previous answer has been
    // cleared. The password "abd" is one letter off, and 0 and 11 players are refused where the
    // forms with 4 and 5 elsewhere are accepted.
    const std::vector<std::pair<std::function<void()>, std::string_view>> cases = {
        {[&] { client->ConnectRoom(nowhere, onFail); }, protocol::kRoomUnavailable},
        {[&] { client->ConnectRoom(full, onFail); }, protocol::kRoomFull},
        {[&] { client->ConnectRoom(locked, onFail); }, protocol::kWrongRoomPassword},
        {[&] { client->ConnectRoom(locked, "abd", onFail); }, protocol::kWrongRoomPassword},
        {[&] { client->CreateRoom(Form(0, 0), onFail); }, protocol::kInvalidRoom},
        {[&] { client->CreateRoom(Form(0, 11), onFail); }, protocol::kInvalidRoom},
    };
    for (const auto& [request, code] : cases) {
        SCOPED_TRACE(code);
        refusal.reset();
        request();
        ASSERT_TRUE(PumpUntil([&] { return refusal.has_value(); }));
        EXPECT_EQ(*refusal, code);
        // A refused request must leave the player in the menu.
        EXPECT_EQ(Scene(), scenes::kGame);
    }
    // The right password still gets in after two wrong attempts at the same room, so a refusal
    // leaves nothing behind that blocks the next request.
    client->ConnectRoom(locked, "abc", onFail);
    ASSERT_TRUE(PumpUntil([&] { return Scene() == scenes::kMultiplayer; }));
    EXPECT_EQ(client->roomData.roomName, "Locked");
}

TEST_F(NetworkClientTest, ALostConnectionReturnsToTheStartSceneFromAMatchOrTheStore) {
    struct Case {
        const char* name;
        int scene;
        // Whether the player joins a match before the connection is lost.
        bool playing;
        std::string expected;
    };
    // The first and third rows load the same scene and differ only in the match, so it is playing
    // that sends the player to the start. The last row shows that the arena's scene alone, without
    // having joined, does not.
    const std::vector<Case> cases = {
        {"main menu", kGameIndex, false, scenes::kGame},
        {"store", kLojaIndex, false, scenes::kStart},
        {"a match", kGameIndex, true, scenes::kStart},
        {"another scene", scenes::kMultiplayerIndex, false, scenes::kMultiplayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row stops its server, so every row needs a new one.
        StartServer();
        ASSERT_TRUE(Connect());
        if (c.playing) {
            std::optional<tc::PlayerJoinedGroup> joined;
            client->onPlayerJoinedGroup = [&joined](const tc::PlayerJoinedGroup& j) { joined = j; };
            client->CreateRoom(Form(0, 4), [](const std::string& e) { ADD_FAILURE() << e; });
            ASSERT_TRUE(PumpUntil([&] { return Scene() == scenes::kMultiplayer; }));
            client->JoinPlayerGroup();
            // Waits for the join to be confirmed; creating the room and reaching its scene is not
            // yet playing.
            ASSERT_TRUE(PumpUntil([&] { return joined.has_value(); }));
            // The loss counts even when the arena is no longer the loaded scene.
            world->LoadScene(c.scene);
        } else {
            world->LoadScene(c.scene);
        }
        // LoadScene only asks for the change, so some frames have to pass before the connection is
        // cut.
        PumpFor(50ms);
        table.reset();
        EXPECT_EQ(server->Stop(), 0) << server->Log();
        // Forgets the stopped server, so that TearDown does not stop it a second time.
        server.reset();
        ASSERT_TRUE(PumpUntil([&] { return !client->isConnected; }));
        // Gives a change of scene time to happen, which matters most for the rows where none is
        // expected.
        PumpFor(50ms);
        EXPECT_EQ(Scene(), c.expected);
        EXPECT_FALSE(client->isPlaying);

        std::optional<std::string> list;
        client->GetRoomData(RoomListKind::Open, [&list](const std::string& t) { list = t; });
        EXPECT_EQ(list, std::string()) << "the next list is empty at once";
        // Puts the next row back in the main menu, where SetUp left the first one.
        world->LoadSceneNow(kGameIndex);
    }
}

TEST_F(NetworkClientTest, ARandomRoomAndANewNicknameReachTheServer) {
    StartServer();
    ASSERT_TRUE(Connect());
    std::vector<tc::ReceiveMessage> lines;
    client->onLobbyMessage = [&lines](const tc::ReceiveMessage& line) { lines.push_back(line); };
    // The rename and the message are sent one after the other without waiting, so the name in the
    // relayed line also shows that the server took them in order.
    client->ChangeNicknameOnServer("Anita");
    client->NetworkMessage("renamed");
    ASSERT_TRUE(PumpUntil([&] { return !lines.empty(); }));
    EXPECT_EQ(lines[0].name, "Anita");

    // The only room there is, so the random choice has just one possible result.
    OthersRoom(OtherPlayer("Bea"), server_test::RoomForm("Open door"));
    client->ConnectRandomRoom();
    ASSERT_TRUE(PumpUntil([&] { return Scene() == scenes::kMultiplayer; }));
    EXPECT_EQ(client->roomData.roomName, "Open door");
}

// Otherwise a window waiting for the answer would wait for ever.
TEST_F(NetworkClientTest, RequestsLeftUnansweredByADisconnectionAreAnswered) {
    StartServer();
    ASSERT_TRUE(Connect());
    client->GetRoomData(RoomListKind::Open, [this](const std::string& t) { listAnswer = t; });
    std::optional<std::string> refusal;
    client->CreateRoom(Form(0, 4), [&refusal](const std::string& code) { refusal = code; });
    // No frame runs between the two requests and this call, so neither can have been answered by
    // the server yet.
    client->DisconnectFromServer();
    ASSERT_TRUE(PumpUntil([&] { return listAnswer.has_value() && refusal.has_value(); }));
    // The same answers as when not connected at all: an empty list, and the code for a room that
    // is not available.
    EXPECT_EQ(*listAnswer, "");
    EXPECT_EQ(*refusal, protocol::kRoomUnavailable);
    EXPECT_FALSE(client->isConnected);
    // Losing the connection in the main menu does not move the player elsewhere.
    EXPECT_EQ(Scene(), scenes::kGame);
}

}  // namespace
