// End to end: skyfray-netcli scripts against a running server.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>

#include "protocol/lobby_calls.h"
#include "protocol/match_calls.h"
#include "protocol/names.h"
#include "support/run_command.h"
#include "support/server_process.h"

namespace server_test {
namespace {

using nlohmann::json;
namespace to_server = protocol::to_server;
namespace to_client = protocol::to_client;

// Script lines that name procedures and templates through the protocol's constants.
template <protocol::ProcedureCall Call>
std::string SendLine(std::string_view view, std::string_view args = "[]") {
    // With "lobby" and no arguments this gives "send lobby NAME []". An empty args string leaves
    // the arguments out altogether, which the lobby road test uses.
    return "send " + std::string(view) + " " + std::string(protocol::NameOf<Call>) + " " +
           std::string(args) + "\n";
}
template <protocol::ProcedureCall Call>
std::string WaitLine(std::string_view seconds = "") {
    // Without seconds the line carries no time, and netcli applies its own default.
    return "wait " + std::string(protocol::NameOf<Call>) +
           (seconds.empty() ? "" : " " + std::string(seconds)) + "\n";
}
std::string WaitCreated(std::string_view templateName, std::string_view seconds = "") {
    // For example "wait created:TEMPLATE 5": the prefix tells a new object from a procedure of the
    // same name.
    return "wait created:" + std::string(templateName) +
           (seconds.empty() ? "" : " " + std::string(seconds)) + "\n";
}
// The 15 values stand in the same order as in CreateRoomArgs in players.cpp. "Road" is the name
// the tests look for in the room record.
constexpr std::string_view kRoomArgs =
    R"(["Road","",0,10,"O","DM","AT",true,false,false,false,false,0,0,"NR"])";

// Events takes a std::string, and a string_view does not convert to one by itself.
std::string Name(std::string_view name) {
    return std::string(name);
}

// A netcli run with its script in a file; output (stderr included) is read line by line as it
// comes.
class Netcli {
public:
    // The name goes as it is into the file path, the shell command and the login JSON, so it must
    // be plain letters. Two runs going at once need different names, or they would share one
    // script file.
    Netcli(std::uint16_t port, const std::string& name, const std::string& script,
           const std::string& options = "", std::string_view version = protocol::kProtocolVersion) {
        path_ = "/tmp/skyfray-netcli-test-" + std::to_string(getpid()) + "-" + name + ".txt";
        // The temporary stream is destroyed at the end of this statement, so the script is written
        // out and closed before netcli starts.
        std::ofstream(path_) << script;
        // The version is the first login value; tests pass another one to be turned away. The
        // login stands in single quotes so that the shell leaves its double quotes alone.
        const std::string command = std::string(SKYFRAY_NETCLI_EXE) + " --port " +
                                    std::to_string(port) + " --login '[\"" + std::string(version) +
                                    "\",\"" + name + "\",0,\"\",0]' " + options + " " + path_ +
                                    " 2>&1";
        // popen returns at once and netcli runs alongside the test, which is what lets two peers
        // meet in one room.
        pipe_ = popen(command.c_str(), "r");
    }
    ~Netcli() {
        // The pipe is still open only when a test ended before calling Finish; pclose then waits
        // for the process to end.
        if (pipe_ != nullptr) {
            pclose(pipe_);
        }
        std::remove(path_.c_str());
    }

    // Reads until a line holds the text (true) or the output ends (false).
    bool ReadUntil(const std::string& text) {
        char buffer[65536];
        // fgets blocks until netcli prints or exits, so a text that never comes holds the test
        // until the run is over. Every line passed on the way is kept for Events and Printed.
        while (fgets(buffer, sizeof buffer, pipe_) != nullptr) {
            lines.emplace_back(buffer);
            if (lines.back().find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Call it once, after which all output is in lines. The tests below expect 0 for a script that
    // ran through, 1 for a wait that timed out, 2 for a bad script or option, 3 for no connection
    // or a refused login, and 4 for a connection closed during the script.
    int Finish() {
        // No line is expected to hold this text, so the call reads to the end of the output. That
        // keeps netcli from blocking on a full pipe while pclose waits for it.
        ReadUntil("\x01never");
        const int status = pclose(pipe_);
        // Cleared so that the destructor does not close the pipe a second time.
        pipe_ = nullptr;
        // A run ended by a signal has no exit code and gives -1, which no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Finds lines by procedure name or by event kind, so "created" and the name of a procedure
    // both work. Only lines read so far are searched.
    std::vector<json> Events(const std::string& procedureOrEvent) const {
        std::vector<json> found;
        for (const auto& line : lines) {
            // Messages from stderr are mixed in and are not JSON. With exceptions turned off they
            // parse to a discarded value and are passed over.
            const json j = json::parse(line, nullptr, false);
            if (!j.is_discarded() &&
                (j.value("procedure", "") == procedureOrEvent || j["event"] == procedureOrEvent)) {
                found.push_back(j);
            }
        }
        return found;
    }

    // Searches raw lines, JSON or not, and like Events sees only what has been read: call it after
    // Finish or ReadUntil.
    bool Printed(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& line) { return line.find(text) != std::string::npos; });
    }

    std::vector<std::string> lines;

private:
    std::string path_;
    FILE* pipe_ = nullptr;
};

TEST(Netcli, AScriptWalksTheLobbyRoad) {
    ServerProcess server;
    ASSERT_NE(server.Port(), 0);
    Netcli cli(server.Port(), "Ana",
               "# the whole road\n" + SendLine<to_server::OpenServerList>("lobby") +
                   WaitLine<to_client::ServerList>() +
                   SendLine<to_server::CreateRoom>("lobby", kRoomArgs) +
                   WaitLine<to_client::ConnectedToRoom>() +
                   SendLine<to_server::JoinPlayerToGroup>("lobby", "") +
                   WaitLine<to_client::PlayerJoinedGroup>() +
                   SendLine<to_server::RespawPlayer>("room", R"(["{}","[]",1,0])") +
                   WaitCreated(protocol::kFighterTemplate) +
                   SendLine<to_server::AbandonarPartida>("lobby") +
                   WaitLine<to_client::AbandonarPartidaCallback>("3") + "quit\n");
    EXPECT_EQ(cli.Finish(), 0);
    const auto list = cli.Events(Name(protocol::NameOf<to_client::ServerList>));
    ASSERT_EQ(list.size(), 1u);
    // The one argument is a string that itself holds a JSON list, empty because the list is asked
    // for before any room is created.
    EXPECT_EQ(list[0]["args"], json::array({"[]"}));
    const auto room = cli.Events(Name(protocol::NameOf<to_client::ConnectedToRoom>));
    ASSERT_EQ(room.size(), 1u);
    // The room record is JSON inside a string argument, so it takes a second parse.
    EXPECT_EQ(json::parse(room[0]["args"][0].get<std::string>())["N"], "Road");
    const auto created = cli.Events("created");
    // The room and chat objects come with joining and the fighter only after the respawn, so the
    // fighter is at index 2.
    ASSERT_EQ(created.size(), 3u) << "room object, chat object, fighter";
    EXPECT_EQ(created[2]["template"], protocol::kFighterTemplate);
    EXPECT_EQ(created[2]["data"][0], "Ana");
    // Leaving takes away all three objects, the player's own fighter included.
    EXPECT_EQ(cli.Events("removed").size(), 3u);
    EXPECT_EQ(cli.Events(Name(protocol::NameOf<to_client::AbandonarPartidaCallback>)).size(), 1u);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(Netcli, AWaitThatTimesOutFailsTheRun) {
    ServerProcess server;
    ASSERT_NE(server.Port(), 0);
    // The request after the failed wait would bring a ServerList if the script went on, so its
    // absence shows where the run stopped.
    Netcli cli(server.Port(), "Ana",
               "wait NeverSent 0.2\n" + SendLine<to_server::OpenServerList>("lobby"));
    EXPECT_EQ(cli.Finish(), 1);
    EXPECT_TRUE(cli.Events(Name(protocol::NameOf<to_client::ServerList>)).empty())
        << "the script stops at the failed wait";
    Netcli bad(server.Port(), "Bea", SendLine<to_server::Flip>("nowhere", "[1]"));
    EXPECT_EQ(bad.Finish(), 2);
}

TEST(Netcli, TwoPeersInOneRoomSeeEachOthersStates) {
    ServerProcess server;
    ASSERT_NE(server.Port(), 0);
    // Both peers enter the same way. Each script then waits for a second fighter, so neither sends
    // a state before both fighters exist.
    const std::string enterAndSpawn =
        WaitLine<to_client::ConnectedToRoom>() + SendLine<to_server::JoinPlayerToGroup>("lobby") +
        WaitLine<to_client::PlayerJoinedGroup>() +
        SendLine<to_server::RespawPlayer>("room", R"(["{}","[]",0,0])") +
        WaitCreated(protocol::kFighterTemplate);
    Netcli a(server.Port(), "Ana",
             SendLine<to_server::CreateRoom>("lobby", kRoomArgs) + enterAndSpawn +
                 WaitCreated(protocol::kFighterTemplate, "5") +
                 R"(state fighter [[1.5,2,0],[0,0,0],"W",1.0]
sleep 0.1
state fighter [[1.6,2,0],[0,0,0],"W",1.0]
wait state 5
)");
    // A must still be running when B joins, so its output is read only as far as the room's entry.
    // Its script then has 5 seconds to wait for B's fighter.
    ASSERT_TRUE(a.ReadUntil(Name(protocol::NameOf<to_client::ConnectedToRoom>)));
    const int roomId =
        json::parse(a.Events(Name(protocol::NameOf<to_client::ConnectedToRoom>))[0]["args"][0]
                        .get<std::string>())["ID"];
    Netcli b(server.Port(), "Bea",
             SendLine<to_server::ConnectRoom>("lobby", "[" + std::to_string(roomId) + "]") +
                 enterAndSpawn + WaitCreated(protocol::kFighterTemplate) +
                 R"(state fighter [[-1,2,0],[0,0,0],"I",0.5]
sleep 0.1
state fighter [[-1,2,0],[0,0,0],"I",0.5]
wait state 5
)");
    EXPECT_EQ(b.Finish(), 0);
    EXPECT_EQ(a.Finish(), 0);
    const auto seenByB = b.Events("state");
    ASSERT_FALSE(seenByB.empty());
    // "W" is in A's states and "I" in B's own, so this state came from the other peer. In the same
    // way 0.5 below is B's value, where A sent 1.0.
    EXPECT_EQ(seenByB[0]["values"][2], "W");
    const auto seenByA = a.Events("state");
    ASSERT_FALSE(seenByA.empty());
    EXPECT_EQ(seenByA[0]["values"][3], 0.5);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(Netcli, ADisconnectEndsTheScriptWithItsReason) {
    ServerProcess server;
    ASSERT_NE(server.Port(), 0);
    // Another protocol version: the server answers "FailedVersion" and closes the connection,
    // which ends the script long before its wait would have.
    const auto started = std::chrono::steady_clock::now();
    // If the disconnect did not end the script, its wait would last 20 seconds; the limit of 10
    // below tells the two apart.
    Netcli old(server.Port(), "Old",
               SendLine<to_server::OpenServerList>("lobby") + WaitLine<to_client::ServerList>("20"),
               "", "0");
    EXPECT_EQ(old.Finish(), 4);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // The wait is the script's second line, and the message names the line that was cut short.
    EXPECT_TRUE(old.Printed("line 2: the server closed the connection after \"FailedVersion\""));

    // Waiting for the disconnect is a script that ran as written.
    Netcli expecting(server.Port(), "Old",
                     WaitLine<to_client::FailedVersion>() + "wait disconnected\n", "", "0");
    EXPECT_EQ(expecting.Finish(), 0);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(Netcli, AServerThatDoesNotAnswerFailsWithinTheConnectTimeout) {
    // A port of ours with nothing behind it: bind a UDP socket, then close it.
    const std::uint16_t port = [] {
        ServerProcess probe;
        // The number is copied out before the probe is destroyed at the end of the lambda, so the
        // port was usable a moment ago and now has no server behind it.
        return probe.Port();
    }();
    ASSERT_NE(port, 0);
    const auto started = std::chrono::steady_clock::now();
    Netcli cli(port, "Ana", SendLine<to_server::OpenServerList>("lobby"), "--connect-timeout 0.5");
    EXPECT_EQ(cli.Finish(), 3);
    // The bound lies between the 0.5 seconds asked for and the default of 3, so an ignored option
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500))
        << "gave up at the timeout, not the default 3 s";
    EXPECT_TRUE(cli.Printed("no answer from 127.0.0.1:" + std::to_string(port) + " within 0.5 s"));
}

TEST(Netcli, ARefusedLoginIsToldFromNoAnswer) {
    ServerProcess server;
    ASSERT_NE(server.Port(), 0) << server.Log();
    // Longer than the server's 20 letters.
    Netcli cli(server.Port(), std::string(21, 'a'), SendLine<to_server::OpenServerList>("lobby"));
    // The exit code is the same 3 as for a server that does not answer; only the message tells the
    // two apart.
    EXPECT_EQ(cli.Finish(), 3);
    EXPECT_TRUE(cli.Printed("127.0.0.1:" + std::to_string(server.Port()) +
                            ": the server refused the login"));
    EXPECT_EQ(server.Stop(), 0);
}

TEST(Netcli, ABadScriptLineIsReportedBeforeAnyConnection) {
    ServerProcess server;
    ASSERT_NE(server.Port(), 0);
    struct Case {
        std::string script;
        std::string message;
    };
    const std::vector<Case> cases = {
        {SendLine<to_server::OpenServerList>("lobby") + "# fine so far\nsned lobby X\n",
         "line 3: unknown command 'sned'"},
        {"sleep 1\n" + SendLine<to_server::Flip>("nowhere", "[1]"),
         "line 2: unknown view 'nowhere'"},
        {SendLine<to_server::Death>("room", "[1,"), "line 1: arguments are not JSON"},
        {"wait\n", "line 1: wait NAME [SECONDS]"},
        {"sleep forever\n", "line 1: sleep SECONDS"},
    };
    for (const auto& c : cases) {
        Netcli cli(server.Port(), "Ana", c.script);
        EXPECT_EQ(cli.Finish(), 2) << c.script;
        EXPECT_TRUE(cli.Printed(c.message)) << c.script;
        EXPECT_TRUE(cli.Events("connected").empty()) << c.script;
    }
    // All the cases use this one server, so its log covers them all: not one of the scripts got as
    // far as connecting.
    EXPECT_EQ(server.Log().find("connected from"), std::string::npos) << server.Log();
    EXPECT_EQ(server.Stop(), 0);
}

TEST(Netcli, TheFarmProbeGetsNoKillCreditedAndItsSenderDropped) {
    ServerProcess server;
    ASSERT_NE(server.Port(), 0);
    const std::string command = std::string(SKYFRAY_NETCLI_EXE) + " flood farm --port " +
                                std::to_string(server.Port()) + " --pairs 200 --data-dir " +
                                SKYFRAY_FIXTURE_DIR;
    // Starts at -1 so that an exit code that was never set cannot pass for success.
    int exitCode = -1;
    const std::string output = testsupport::RunCommand(command, exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_NE(output.find("sender disconnected after"), std::string::npos) << output;
    // The spaces are part of the text searched for, so changing the column layout of the probe's
    // report breaks these checks.
    EXPECT_NE(output.find("kills credited:          0"), std::string::npos) << output;
    EXPECT_NE(output.find("team scores:             0 : 0"), std::string::npos) << output;
    EXPECT_EQ(server.Stop(), 0);
}

TEST(Netcli, BadOptionsExitWithTwo) {
    // An unknown option, values that are not numbers, and zeros where at least something is
    // needed. No server is started, since the options must be refused on their own.
    const std::vector<std::string> cases = {
        "--bogus", "--port abc", "--connect-timeout 0", "load --clients 0", "load --rate x",
    };
    for (const auto& options : cases) {
        int exitCode = -1;
        testsupport::RunCommand(std::string(SKYFRAY_NETCLI_EXE) + " " + options, exitCode);
        EXPECT_EQ(exitCode, 2) << options;
    }
}

}  // namespace
}  // namespace server_test
