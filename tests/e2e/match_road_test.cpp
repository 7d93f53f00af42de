// The road of a match, whole: skyfray-server and skyfray-web on free loopback ports, two bots
// (skyfray-bot, an easy and a normal one) and one headless client that creates the room with
// `--connect`, plays an input script and writes a trace. The client sees the bots' fighters move,
// defeats a bot with its techniques, is paid the kill reward once per kill, is defeated in turn,
// respawns and leaves to the main menu; a library player in the room's group sees every kill line;
// the server refuses nothing. The same road runs again through skyfray-netsim (80 ms, 20 ms jitter,
// 5 % loss).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "client_run.h"
#include "frame_trace_file.h"
#include "netsim_run.h"
#include "program_process.h"
#include "protocol/lobby_calls.h"
#include "protocol/room_props.h"
#include "support/players.h"
#include "support/server_process.h"
#include "web_test_support/service_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;
namespace ts = protocol::to_server;
namespace tc = protocol::to_client;

#ifdef SKYFRAY_BOT_EXE
constexpr const char* kBotProgram = SKYFRAY_BOT_EXE;
#else
constexpr const char* kBotProgram = "";
#endif
constexpr const char* kRoom = "Arena";
constexpr const char* kPlayer = "Kaio";

// The client's part: spawn, fight with energy balls to both sides in turn (a bot comes from
// one of them), charging between the shots, coming back after each defeat (a press of the spawn
// button whenever the window offers it); then give up its life, come back once more, and leave
// through the spawn window. The waits let the script follow the match whatever the machine's speed.
std::string FightScript() {
    std::ostringstream script;
    script << "1 wait Spawn Button\n1 click Spawn Button\n";
    long frame = 30;
    // The bots fight back, and fight each other (which gives a bot a new life): eighty rounds,
    // so the client's shots add up to a defeat whatever the bots do meanwhile.
    for (int round = 0; round < 80; ++round) {
        script << frame << " click Spawn Button\n";
        script << frame + 5 << " down O\n" << frame + 45 << " up O\n";
        frame += 50;
        // One shot a round, the sides taking turns: the technique's second of cool-down would
        // refuse a second shot this soon.
        const char* side = round % 2 == 0 ? "A" : "D";
        script << frame << " down " << side << "\n" << frame + 3 << " up " << side << "\n";
        script << frame + 6 << " down Q\n" << frame + 9 << " up Q\n";
        frame += 30;
    }
    // Standing still a while: the bots' turn, back after each defeat.
    for (int wait = 0; wait < 6; ++wait) {
        script << frame << " click Spawn Button\n";
        frame += 100;
    }
    // Whatever the bots did: give up this life, come back, give it up again and leave.
    script << frame << " down M\n" << frame + 2 << " up M\n";
    script << frame + 10 << " wait Spawn Button\n" << frame + 10 << " click Spawn Button\n";
    script << frame + 180 << " down M\n" << frame + 182 << " up M\n";
    script << frame + 190 << " wait Leave Button\n" << frame + 190 << " click Leave Button\n";
    script << frame + 500 << " quit\n";
    return script.str();
}

// Whether a bot must be the one that defeats the client. Through the bad network the bots have
// not managed it within the fight; the client's own defeat stands in there.
enum class DefeatedBy { ABot, AnyCause };

struct Road {
    // Through the relay, with these options; none: straight to the server.
    std::vector<std::string> relay;
};

class MatchRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!*kBotProgram) GTEST_SKIP() << "skyfray-bot is not built in this tree";
        const auto texts = web_.Admin({"text", "set", "--version", "0.1.0", "--info", "1"});
        ASSERT_EQ(texts.exitCode, 0) << texts.output;
        // One relay address carries every player here.
        server_ = std::make_unique<server_test::ServerProcess>(
            R"({"peersPerAddress": 16})", std::vector<std::string>{}, SKYFRAY_SOURCE_DATA_DIR);
        ASSERT_NE(server_->Port(), 0) << server_->Log();
        players_ = std::make_unique<server_test::Table>(server_->Port());
    }

    // Runs the whole road; the trace and what every side saw are kept for the checks.
    void RunRoad(const Road& road) {
        std::uint16_t port = server_->Port();
        if (!road.relay.empty()) {
            relay_ = std::make_unique<netsim_test::NetsimRun>(server_->Port(), road.relay);
            ASSERT_NE(relay_->Port(), 0) << relay_->Log();
            port = relay_->Port();
        }
        const fs::path script = folder_.Path() / "fight.input";
        std::ofstream(script) << FightScript();
        trace_ = folder_.Path() / "trace.jsonl";
        const std::string address = "127.0.0.1:" + std::to_string(port);
        std::vector<std::unique_ptr<test_support::ProgramProcess>> bots;
        bool botsStarted = false;
        server_test::TestPlayer* watcher = nullptr;
        client_ = e2e::RunClientWhile(
            "--headless --data-dir " + (folder_.Path() / "data").string() + " --web 127.0.0.1:" +
                std::to_string(web_.Port()) + " --connect " + address + " --nickname " + kPlayer +
                " --create " + kRoom + " --map 0 --mode O --match DM --input-script " +
                script.string() + " --trace " + trace_.string() + " --frames 20000",
            [&] {
                players_->Pump();
                // The bots and the watcher come once the client's room exists.
                if (botsStarted || server_->Log().find("created room") == std::string::npos) return;
                botsStarted = true;
                // An easy bot the client can beat, a normal one that beats it.
                for (const char* skill : {"easy", "normal"}) {
                    bots.push_back(std::make_unique<test_support::ProgramProcess>(
                        std::vector<std::string>{kBotProgram, "--host", "127.0.0.1", "--port",
                                                 std::to_string(port), "--room", kRoom, "--count",
                                                 "1", "--skill", skill, "--seconds", "240"},
                        folder_.Path() / (std::string(skill) + "-bot.log")));
                }
                watcher = &Watch();
            });
        for (auto& bot : bots) {
            bot->Stop(SIGTERM, 10s);
            botsLog_ += bot->Log();
        }
        if (watcher) watcherKills_ = KillLines(*watcher);
        if (relay_) relayCounts_ = relay_->Stop();
    }

    // A library player in the room's group that sees what every player of it is sent.
    server_test::TestPlayer& Watch() {
        server_test::TestPlayer& watcher = players_->Add();
        EXPECT_TRUE(watcher.Login("Watcher"));
        watcher.Lobby<ts::OpenServerList>();
        const auto list = watcher.Rpc<tc::ServerList>();
        EXPECT_TRUE(list);
        if (!list) return watcher;
        const auto rooms = protocol::ParseRoomList(
            protocol::DecodeCall<tc::ServerList>(list->args).Value().roomList);
        EXPECT_TRUE(rooms && !rooms.Value().empty());
        if (!rooms || rooms.Value().empty()) return watcher;
        watcher.Lobby<ts::ConnectRoom>({std::int32_t{rooms.Value().front().groupID}});
        EXPECT_TRUE(watcher.Rpc<tc::ConnectedToRoom>());
        EXPECT_TRUE(watcher.JoinGroup());
        return watcher;
    }

    // The kill lines the watcher received: (killer, victim).
    static std::vector<std::pair<std::string, std::string>> KillLines(
        server_test::TestPlayer& watcher) {
        std::vector<std::pair<std::string, std::string>> kills;
        for (const auto& event : watcher.pending) {
            const auto* rpc = std::get_if<netlib::RpcEvent>(&event);
            if (!rpc || rpc->name != protocol::NameOf<tc::UpdateLogPVP>) continue;
            auto call = protocol::DecodeCall<tc::UpdateLogPVP>(rpc->args);
            if (call) kills.emplace_back(call.Value().killerName, call.Value().victimName);
        }
        return kills;
    }

    void CheckRoad(DefeatedBy defeat) {
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const e2e::FrameTraceFile trace(trace_);
        ASSERT_FALSE(trace.Empty()) << "no trace was written\n" << client_.output;
        std::string lines;
        double lowest = 1;
        for (const auto& [frame, text] : trace.LogLines()) {
            lines += std::to_string(frame) + " " + text + "\n";
        }
        for (const auto& line : trace.Lines()) {
            if (const auto* f = e2e::FrameTraceFile::LocalFighter(line)) {
                lowest = std::min(lowest, (*f)["life"].get<double>());
            }
        }
        const std::string context =
            "\n--- the client's log lines (its lowest life " + std::to_string(lowest) + "):\n" +
            lines + "\n--- client:\n" + client_.output.substr(0, 20000) + "\n--- bots:\n" +
            botsLog_.substr(0, 20000) + "\n--- server:\n" + server_->Log().substr(0, 20000);

        // The arena, and the bots' fighters moving in it.
        ASSERT_TRUE(trace.FirstFrame([](const auto& l) { return l["scene"] == "Multiplayer"; }))
            << "the client never reached the arena" << context;
        int moving = 0;
        for (const auto& [id, distance] : trace.RemoteTravel()) {
            moving += distance > 2.0;
        }
        EXPECT_GE(moving, 2) << "the bots' fighters did not both move in the client's view"
                             << context;

        // The client's kills: lines naming it as killer, each reaching the watcher too.
        const std::string self = kPlayer;
        std::vector<long> killFrames;
        bool defeated = false;
        for (const auto& [frame, text] : trace.LogLines()) {
            if (text.rfind(self + " Defeated ", 0) == 0) killFrames.push_back(frame);
            if (text.size() > self.size() && text.ends_with(" Defeated " + self)) defeated = true;
        }
        ASSERT_FALSE(killFrames.empty()) << "the client's techniques defeated no bot" << context;
        int watchedKills = 0;
        for (const auto& [killer, victim] : watcherKills_) {
            watchedKills += killer == self;
        }
        EXPECT_EQ(watchedKills, static_cast<int>(killFrames.size()))
            << "the kill lines did not reach every player of the room" << context;
        if (defeat == DefeatedBy::ABot) {
            EXPECT_TRUE(defeated) << "no bot defeated the client" << context;
        }
        CheckRewards(trace, killFrames, context);

        // Defeated, it came back: a local fighter after one marked dead.
        const auto death = trace.FirstFrame([](const auto& l) {
            const auto* f = e2e::FrameTraceFile::LocalFighter(l);
            return f && f->value("dead", false);
        });
        ASSERT_TRUE(death) << "the client's fighter was never defeated" << context;
        EXPECT_TRUE(trace.FirstFrame(
            [](const auto& l) {
                const auto* f = e2e::FrameTraceFile::LocalFighter(l);
                return f && !f->value("dead", true);
            },
            *death))
            << "the client did not respawn after its defeat" << context;

        // Left to the main menu, the way the server answers a leave.
        EXPECT_EQ(trace.Lines().back()["scene"], "Game")
            << "the client did not leave to Game" << context;
        EXPECT_EQ(client_.code, 0) << context;
        EXPECT_THAT(client_.output, Not(HasSubstr("could not be pressed"))) << context;
        EXPECT_THAT(server_->Log(), Not(HasSubstr("refused"))) << context;
        // The stats line counts malformed packets; none may have come.
        EXPECT_THAT(server_->Log(), Not(::testing::ContainsRegex("malformed [1-9]"))) << context;
    }

    // The kill reward: the balance of each currency grows at each of the client's kills by
    // that kill's entry (the entries of kills.json in turn), and at no other time; and a later
    // start of the game finds the last balance stored.
    void CheckRewards(const e2e::FrameTraceFile& trace, const std::vector<long>& killFrames,
                      const std::string& context) {
        std::ifstream in(fs::path(SKYFRAY_SOURCE_DATA_DIR) / "kills.json");
        const auto kills = nlohmann::json::parse(in);
        const auto& entries = kills["defeatConfig"];
        ASSERT_FALSE(entries.empty());
        nlohmann::json last;
        for (const char* currency : {"Yellow", "Red", "Blue", "Green"}) {
            std::vector<std::pair<long, long>> expected;
            for (size_t i = 0; i < killFrames.size(); ++i) {
                const auto& entry = entries[i % entries.size()];
                if (entry["coinType"] == currency) {
                    expected.emplace_back(killFrames[i], entry["value"].get<long>());
                }
            }
            const auto changes = trace.BalanceChanges(currency);
            ASSERT_FALSE(changes.empty()) << "no balance of " << currency << " in the trace";
            std::vector<std::pair<long, long>> paid;
            for (size_t i = 1; i < changes.size(); ++i) {
                paid.emplace_back(changes[i].first, changes[i].second - changes[i - 1].second);
            }
            EXPECT_EQ(paid, expected) << currency
                                      << ": the kill rewards were not paid once per kill, in "
                                         "the frame of its line"
                                      << context;
            last[currency] = changes.back().second;
        }
        // The balances as a new start of the game reads them from the data folder.
        const fs::path after = folder_.Path() / "after.jsonl";
        const auto again =
            e2e::RunClientWhile("--headless --frames 3 --data-dir " +
                                (folder_.Path() / "data").string() + " --trace " + after.string());
        ASSERT_EQ(again.code, 0) << again.output;
        const e2e::FrameTraceFile stored(after);
        ASSERT_FALSE(stored.Empty());
        EXPECT_EQ(stored.Lines().back()["coins"], last) << "the balances were not kept";
    }

    web_test::TempFolder folder_;
    web_test::ServiceProcess web_{folder_.Path() / "web.sqlite", web_test::TestConfig()};
    std::unique_ptr<server_test::ServerProcess> server_;
    std::unique_ptr<server_test::Table> players_;
    std::unique_ptr<netsim_test::NetsimRun> relay_;
    std::optional<base::Result<netsim::RelayCounts>> relayCounts_;
    fs::path trace_;
    e2e::ClientExit client_;
    std::string botsLog_;
    std::vector<std::pair<std::string, std::string>> watcherKills_;
};

TEST_F(MatchRoadTest, TwoBotsAndAClientPlayAMatchToItsEnd) {
    RunRoad({});
    CheckRoad(DefeatedBy::ABot);
}

TEST_F(MatchRoadTest, TheSameRoadHoldsThroughADelayingJitteringLossyNetwork) {
    RunRoad({{"--delay", "80", "--jitter", "20", "--loss", "0.05", "--seed", "7"}});
    CheckRoad(DefeatedBy::AnyCause);
    ASSERT_TRUE(relayCounts_ && *relayCounts_) << "the relay did not stop cleanly";
    EXPECT_GT(relayCounts_->Value().toServer.dropped, 0u) << "the relay lost nothing";
}

}  // namespace
