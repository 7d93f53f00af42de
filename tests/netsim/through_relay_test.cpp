// A protocol peer reaches a real server through skyfray-netsim on a slow, lossy link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>

#include "netsim_run.h"
#include "protocol/lobby_calls.h"
#include "protocol/names.h"
#include "support/run_command.h"
#include "support/server_process.h"

namespace netsim_test {
namespace {

namespace to_server = protocol::to_server;
namespace to_client = protocol::to_client;

// Builds one script line that calls a lobby procedure. The name comes from the protocol type, so
// the script follows a change there; args is a JSON list, empty by default.
template <protocol::ProcedureCall Call>
std::string SendLine(std::string_view args = "[]") {
    return "send lobby " + std::string(protocol::NameOf<Call>) + " " + std::string(args) + "\n";
}
// The counterpart of SendLine: makes the script pause until the named call has come from the
// server.
template <protocol::ProcedureCall Call>
std::string WaitLine() {
    return "wait " + std::string(protocol::NameOf<Call>) + " 10\n";
}

struct CliRun {
    int status = -1;
    std::string output;
};

CliRun RunNetcli(std::uint16_t port, const std::string& script) {
    // The process id keeps parallel test programs apart, but within one program the name is the
    // same each time, so runs must not overlap.
    const std::string path = std::filesystem::temp_directory_path() /
                             ("skyfray-netsim-netcli-" + std::to_string(getpid()) + ".txt");
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the command reads it.
    std::ofstream(path) << script;
    // The single quotes keep the JSON login list together as one argument despite its double
    // quotes.
    const std::string command = std::string(SKYFRAY_NETCLI_EXE) + " --port " +
                                std::to_string(port) + " --connect-timeout 10 --login '[\"" +
                                std::string(protocol::kProtocolVersion) + "\",\"Ana\",0,\"\",0]' " +
                                path;
    CliRun run;
    run.output = testsupport::RunCommand(command, run.status);
    std::filesystem::remove(path);
    return run;
}

TEST(ThroughNetsim, TheLobbyRoadCompletesAtEightyMillisecondsAndFivePercentLoss) {
    server_test::ServerProcess server;
    ASSERT_NE(server.Port(), 0) << server.Log();
    // Declared after the server and so destroyed before it, which also holds when an assertion
    // ends the test early.
    NetsimRun relay(server.Port(), {"--delay", "80", "--loss", "0.05", "--seed", "3"});
    ASSERT_NE(relay.Port(), 0) << relay.Log();

    constexpr std::string_view kRoom =
        R"(["Slow road","",0,10,"O","DM","AT",true,false,false,false,false,0,0,"NR"])";
    const auto started = std::chrono::steady_clock::now();
    // Every send is followed by a wait for its answer, so the calls run strictly one after another
    // and their round trips add up: six of 160 ms make at least 960 ms.
    const CliRun cli = RunNetcli(
        relay.Port(),
        SendLine<to_server::OpenServerList>() + WaitLine<to_client::ServerList>() +
            SendLine<to_server::ServerMessage>(R"(["slow hello"])") +
            WaitLine<to_client::ReceiveMessage>() + SendLine<to_server::CreateRoom>(kRoom) +
            WaitLine<to_client::ConnectedToRoom>() + SendLine<to_server::AbandonarPartida>() +
            WaitLine<to_client::AbandonarPartidaCallback>() + "quit\n");
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(cli.status, 0) << cli.output;
    EXPECT_NE(cli.output.find("Slow road"), std::string::npos) << cli.output;
    EXPECT_NE(cli.output.find("slow hello"), std::string::npos) << cli.output;
    // Connecting, logging in and four calls each wait for at least one round trip of 160 ms.
    EXPECT_GE(elapsed, std::chrono::milliseconds(6 * 160));

    const auto counts = relay.Stop();
    ASSERT_TRUE(counts) << counts.Reason();
    EXPECT_EQ(counts->clients, 1u);
    EXPECT_GT(counts->toServer.relayed, 0u);
    EXPECT_GT(counts->toClient.relayed, 0u);
    // The server's player is the relay's upstream port, not the tool's own.
    std::smatch upstream;
    // Kept in a named string because the match holds iterators into it, and upstream[1] is read
    // further down.
    const std::string relayLog = relay.Log();
    ASSERT_TRUE(
        std::regex_search(relayLog, upstream, std::regex("relayed from (127\\.0\\.0\\.1:\\d+)")))
        << relayLog;
    // The captured address and port must be the ones the server logged for its player, which ties
    // the two logs to the same connection.
    EXPECT_NE(server.Log().find("connected from " + upstream[1].str()), std::string::npos)
        << server.Log();
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace netsim_test
