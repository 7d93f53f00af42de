// `skyfray --connect` against a real skyfray-server on a free loopback port: the way into a room
// by its name or by creating it, and every way it can fail, each ending a headless run with its
// own exit code and one clear line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "client_run.h"
#include "netlib/net_server.h"
#include "protocol/lobby_calls.h"
#include "protocol/send.h"
#include "support/players.h"
#include "support/server_process.h"
#include "web_test_support/service_process.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
namespace ts = protocol::to_server;
namespace tc = protocol::to_client;

// A room made by another player with the game's own rule codes.
netlib::Values GameRoom(const std::string& name, const std::string& password, int maxPlayers) {
    // The map and rule codes must be ones the client can play: with codes its data lacks, a join
    // ends with exit code 9, and the refusal cases would no longer see the codes they expect.
    ts::CreateRoom room;
    room.roomName = name;
    room.roomPassword = password;
    room.roomMap = 0;
    room.roomMaxPlayers = maxPlayers;
    room.roomGameMode = "O";
    room.roomMatch = "DM";
    room.roomCharacterType = "A";
    room.roomGameType = "C";
    return protocol::Arguments(room);
}

// A game server of another protocol version: it takes the connection, says "FailedVersion"
// and closes it, as skyfray-server does with a client whose version it does not speak.
class OtherVersionServer : public netlib::NetServerHandler {
public:
    OtherVersionServer() {
        netlib::NetServerConfig config;
        // Port 0 lets the system pick a free port; Port() then reports the one it chose.
        config.port = 0;
        auto started = netlib::NetServer::Start(config);
        // After a failed start server_ stays null and no thread runs, so Port() returns 0, which
        // the test asserts against.
        if (!started) return;
        server_ = std::move(started.Value());
        // The thread starts last, once server_ is set, because its loop uses server_ without
        // checking it.
        thread_ = std::thread([this] {
            while (!stop_) {
                // The deadline is 5 ms ahead, so the loop gets back to reading stop_ soon after
                // the destructor sets it.
                server_->Service(*this,
                                 std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
                server_->Flush();
            }
        });
    }
    ~OtherVersionServer() override {
        // The flag has to be set before the join, or the loop would never end. The join in turn
        // has to finish before the members go, since the thread uses server_ and destroying a
        // joinable std::thread terminates the program. After a failed start there is nothing to
        // join.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    std::uint16_t Port() const { return server_ ? server_->Port() : 0; }

    // The login is accepted so that the refusal comes as a game message after joining. A refused
    // login is a different failure to the client, with exit code 10 instead of 4.
    netlib::LoginVerdict OnLogin(const netlib::LoginRequest&) override {
        return netlib::LoginVerdict::Accept();
    }
    void OnPlayerJoined(netlib::PlayerId player) override {
        // The message goes out before the disconnect, as a player already dropped could not be
        // told the reason.
        protocol::Send(*server_, player, protocol::kLobbyView, tc::FailedVersion{});
        server_->Disconnect(player);
    }
    void OnPlayerLeft(netlib::PlayerId) override {}
    void OnRpc(netlib::PlayerId, const netlib::RpcMessage&) override {}
    void OnState(netlib::PlayerId, const netlib::StateMessage&) override {}

private:
    std::unique_ptr<netlib::NetServer> server_;
    std::thread thread_;
    // Atomic because the test's thread writes it while the service thread reads it.
    std::atomic<bool> stop_{false};
};

// Each test gets its own data folder, and a server of its own once it calls StartServer. Tests
// that need no real server skip that call and leave server_ and players_ null.
class ConnectTest : public ::testing::Test {
protected:
    // `config` is the server's JSON configuration and `data` the folder its maps and rules come
    // from. The function returns void because ASSERT_NE needs that.
    void StartServer(const std::string& config = "{}", const char* data = SKYFRAY_SOURCE_DATA_DIR) {
        server_ =
            std::make_unique<server_test::ServerProcess>(config, std::vector<std::string>{}, data);
        ASSERT_NE(server_->Port(), 0) << server_->Log();
        players_ = std::make_unique<server_test::Table>(server_->Port());
    }
    // The player belongs to players_, so the reference is for use within the test. The login is
    // checked with EXPECT_TRUE because ASSERT macros cannot be used in a function that returns a
    // value.
    server_test::TestPlayer& Player(const std::string& name) {
        server_test::TestPlayer& player = players_->Add();
        EXPECT_TRUE(player.Login(name));
        return player;
    }
    // Another player's room, with that player in its group.
    server_test::TestPlayer& OthersRoom(const std::string& owner, const netlib::Values& room) {
        // The order matters: log in, create, wait for the server's ConnectedToRoom, then join the
        // group. When this returns without a failure the room exists, so a client started next can
        // find it by name.
        server_test::TestPlayer& player = Player(owner);
        player.Lobby<ts::CreateRoom>(room);
        EXPECT_TRUE(player.Rpc<tc::ConnectedToRoom>()) << server_->Log();
        EXPECT_TRUE(player.JoinGroup());
        return player;
    }

    // A headless run on its own data folder. A run that enters its room goes on to the frame
    // limit; one that fails ends by itself well before it.
    e2e::ClientExit Connect(std::uint16_t port, const std::string& options,
                            const std::string& data = "data", int frames = 2400) {
        // Runs given the same `data` name share one folder and so what the game stored there, such
        // as the nickname; another name starts from nothing.
        return e2e::RunClientWhile("--headless --frames " + std::to_string(frames) +
                                       " --data-dir " + (folder_.Path() / data).string() +
                                       " --connect 127.0.0.1:" + std::to_string(port) + " " +
                                       options,
                                   [this] {
                                       // players_ is null in tests that never started a server;
                                       // there is then nobody to keep alive.
                                       if (players_) players_->Pump();
                                   });
    }

    // Members are destroyed in reverse order: the players go first, then the server they are
    // connected to, and the folder last.
    web_test::TempFolder folder_;
    std::unique_ptr<server_test::ServerProcess> server_;
    std::unique_ptr<server_test::Table> players_;
};

TEST_F(ConnectTest, JoinsAPrivateRoomByItsNameAndComesBackWithTheKeptNickname) {
    StartServer();
    server_test::TestPlayer& bea = OthersRoom("Bea", GameRoom("Vault", "abc", 10));
    // What Bea received while making the room is dropped, so the checks below look only at what
    // the client's runs cause.
    bea.pending.clear();

    // This run succeeds and so lasts until its frame limit; 120 frames keep it short compared with
    // the default 2400.
    const auto first =
        Connect(server_->Port(), "--nickname Kaio --room Vault --password abc", "data", 120);
    EXPECT_EQ(first.code, 0) << first.output;
    EXPECT_THAT(first.output, HasSubstr("scene loaded: Multiplayer (index 2)"));
    // The arena entered the room's group: its players were told who came.
    EXPECT_TRUE(bea.RpcWith<tc::UpdateLog>(0, "Kaio")) << server_->Log();

    // No nickname given: the one kept by the first run.
    const auto second = Connect(server_->Port(), "--room Vault --password abc", "data", 120);
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_THAT(second.output, HasSubstr("scene loaded: Multiplayer (index 2)"));
    EXPECT_TRUE(bea.RpcWith<tc::UpdateLog>(0, "Kaio")) << server_->Log();
    EXPECT_THAT(server_->Log(), Not(HasSubstr("refused")));
}

TEST_F(ConnectTest, CreatesTheRoomItNames) {
    StartServer();
    const auto run =
        Connect(server_->Port(), "--nickname Kaio --create Practice --map 1 --mode O --match TM",
                "data", 120);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("scene loaded: Multiplayer (index 2)"));
    // The server is fresh, so the first room made on it has number 1.
    EXPECT_THAT(server_->Log(), HasSubstr("created room 1 'Practice'"));
}

// One row of the table below: the server and room to set up, the client's options, and the exit
// code and text expected.
struct RoomRefusal {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    const char* serverConfig;
    // Another player's room, made first; none when empty.
    const char* othersRoom;
    const char* othersPassword;
    int othersMaxPlayers;
    const char* options;
    int exitCode;
    const char* line;
};

class ConnectRefusalTest : public ConnectTest, public ::testing::WithParamInterface<RoomRefusal> {};

TEST_P(ConnectRefusalTest, EndsTheRunWithItsCodeAndOneLine) {
    const RoomRefusal& c = GetParam();
    StartServer(c.serverConfig);
    // Tests the first character: an empty name means that no other room is made, and the password
    // and player limit are then unused.
    if (*c.othersRoom) {
        OthersRoom("Bea", GameRoom(c.othersRoom, c.othersPassword, c.othersMaxPlayers));
    }
    const auto run = Connect(server_->Port(), c.options);
    EXPECT_EQ(run.code, c.exitCode) << run.output;
    EXPECT_THAT(run.output, HasSubstr("cannot enter the room: "));
    EXPECT_THAT(run.output, HasSubstr(c.line));
    EXPECT_THAT(run.output, Not(HasSubstr("scene loaded: Multiplayer")));
}

// Each row sets up one cause. "Duo" holds 1 player and Bea is in it, so Kaio would be the second:
// code 6. With maxRooms 1, Bea's "Other" takes the only place, so creating "Practice" gives 8.
// "Kaiox" has 5 letters, enough for the client's own minimum of 3 but over the server's limit of
// 4, so the login itself fails with 10. A missing password ends like a wrong one, with 7.
INSTANTIATE_TEST_SUITE_P(
    EveryRefusal, ConnectRefusalTest,
    ::testing::Values(RoomRefusal{"UnknownRoom", "{}", "", "", 10, "--nickname Kaio --room Nowhere",
                                  5, "has no open or private room \"Nowhere\""},
                      RoomRefusal{"FullRoom", "{}", "Duo", "", 1, "--nickname Kaio --room Duo", 6,
                                  "the room \"Duo\" is full (#02)"},
                      RoomRefusal{"WrongPassword", "{}", "Vault", "abc", 10,
                                  "--nickname Kaio --room Vault --password xyz", 7,
                                  "the password of the room \"Vault\" is wrong (#03)"},
                      RoomRefusal{"NoPasswordForAPrivateRoom", "{}", "Vault", "abc", 10,
                                  "--nickname Kaio --room Vault", 7,
                                  "the password of the room \"Vault\" is wrong (#03)"},
                      RoomRefusal{"NoRoomLeftOnTheServer", R"({"maxRooms": 1})", "Other", "", 10,
                                  "--nickname Kaio --create Practice --map 0 --mode O --match DM",
                                  8, "has no room left for \"Practice\" (#05)"},
                      RoomRefusal{"RefusedLogin", R"({"nicknameLength": 4})", "", "", 10,
                                  "--nickname Kaiox --room Practice", 10, "refused the login"}),
    [](const auto& test) { return std::string(test.param.what); });

TEST_F(ConnectTest, ARoomThisGameCannotPlayInIsNotEntered) {
    // A server whose maps and rules are not the game's: the room's record names map 0 with
    // rule codes the game's data does not have.
    StartServer("{}", SKYFRAY_SERVER_FIXTURE_DIR);
    // GameRoom is not used here, because its codes are the ones the client knows.
    server_test::TestPlayer& bea = Player("Bea");
    ASSERT_TRUE(bea.CreateRoom("Strange"));
    const auto run = Connect(server_->Port(), "--nickname Kaio --room Strange");
    EXPECT_EQ(run.code, 9) << run.output;
    EXPECT_THAT(run.output, HasSubstr("cannot play in the room \"Strange\": its rules"));
}

TEST_F(ConnectTest, NoServerAndAnotherVersionAreToldApart) {
    std::uint16_t silent = 0;
    {
        // A port nothing answers on: taken for a moment, then let go.
        netlib::NetServerConfig config;
        config.port = 0;
        auto probe = netlib::NetServer::Start(config);
        ASSERT_TRUE(probe);
        // The port is read while the probe still holds it; the end of the block destroys the probe
        // and frees the port.
        silent = probe.Value()->Port();
    }
    const auto down = Connect(silent, "--nickname Kaio --room Practice");
    EXPECT_EQ(down.code, 3) << down.output;
    EXPECT_THAT(down.output, HasSubstr("does not answer"));
    EXPECT_THAT(down.output, Not(HasSubstr("refused")));

    // Must outlive the client's run below, as its thread answers the connection.
    OtherVersionServer old;
    ASSERT_NE(old.Port(), 0);
    const auto other = Connect(old.Port(), "--nickname Kaio --room Practice");
    EXPECT_EQ(other.code, 4) << other.output;
    EXPECT_THAT(other.output, HasSubstr("speaks another protocol version"));
}

TEST_F(ConnectTest, OptionsTheGameCannotUseStopTheRunBeforeConnecting) {
    struct Case {
        const char* options;
        const char* message;
    };
    // Each row is wrong in one respect, so its message can come from that check alone; "P" and
    // "K", for example, have 1 character where 3 are needed.
    const Case cases[] = {
        {"--nickname Kaio --create Practice --map 99 --mode O --match DM", "--map: no map 99"},
        {"--nickname Kaio --create Practice --map 0 --mode X --match DM",
         "--mode: \"X\" is not one of the game modes (O, B, G)"},
        {"--nickname Kaio --create Practice --map 0 --mode O --match XX",
         "--match: \"XX\" is not one of the match kinds (DM, TM)"},
        {"--nickname Kaio --create Practice --map 0", "--create needs --map, --mode and --match"},
        {"--nickname Kaio --create P --map 0 --mode O --match DM", "a room name has 3 to 16"},
        {"--nickname K --room Practice", "--nickname: a nickname has 3 to 16 letters"},
        {"--nickname Kaio", "--connect needs --room NAME or --create NAME"},
        {"--room Practice", "no nickname given, and none kept on this device"},
    };
    // All rows share the folder "fresh", and the last one expects no nickname in it. That also
    // shows that the earlier runs, stopped with code 2, did not keep "Kaio".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // Port 9 (discard): were anything sent, nothing would answer it.
        const auto run = Connect(9, c.options, "fresh");
        EXPECT_EQ(run.code, 2) << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.message));
        EXPECT_THAT(run.output, Not(HasSubstr("cannot connect")));
    }
}

TEST_F(ConnectTest, InAWindowAFailureIsANoticeThatLeadsToTheStartScene) {
    // `command -v` exits with 0 only when the program is found; any other value skips the test.
    int found = -1;
    testsupport::RunCommand("command -v xvfb-run", found);
    if (found != 0) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup-deps installs it)";
    StartServer();
    const fs::path shot = folder_.Path() / "refused.png";
    const fs::path script = folder_.Path() / "refused.input";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the client starts.
    std::ofstream(script) << "2 wait Notice Confirm Button\n"
                             "2 screenshot "
                          << shot.string()
                          << "\n"
                             "3 click Notice Confirm Button\n"
                             "90 quit\n";
    // Connect() is not used because it adds --headless and a frame limit; here the script's own
    // quit ends the run. No library player is logged in, so there is nothing to pump.
    const auto run = e2e::RunClientWhile(
        "--data-dir " + (folder_.Path() / "data").string() + " --input-script " + script.string() +
            " --connect 127.0.0.1:" + std::to_string(server_->Port()) +
            " --nickname Kaio --room Nowhere",
        nullptr, "xvfb-run -a -s '-screen 0 1280x720x24' ");
    // The same unknown room ends a headless run with 5. In a window the failure is shown as a
    // notice, and the run ends normally with 0.
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("could not be pressed")));
    EXPECT_THAT(run.output, HasSubstr("scene loaded: Start (index 1)"));
    EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
