// skyfray-bot: bots that play real matches. Each is a headless client world of the game's own
// code on a thread of its own, with a data folder of its own under a temporary folder; they
// sign in offline, enter one room of a game server and fight until the time is up.
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/build_info.h"
#include "base/program_main.h"
#include "bot_player.h"
#include "client/content/game_data.h"
#include "client/scenes/connect_scene.h"
#include "engine/application.h"
#include "engine/resources.h"
#include "engine/shared_atlases.h"

namespace {

// Exit codes (docs/bots.md).
constexpr int kExitFailure = 1;
// CLI11 returns codes of its own for parse errors; Run maps them all to this one, so scripts see
// one value for a bad option.
constexpr int kExitBadOption = 2;
constexpr int kExitServerUnreachable = 3;
constexpr int kExitRoomRefused = 4;
// How long the first bot may take to create the room before the others give up on it.
constexpr std::chrono::seconds kCreateTimeout{30};
// Between two bots' connections: the game server takes at most 30 connections in 10 s from one
// address, and every bot of the process comes from the same one.
constexpr std::chrono::milliseconds kStartPace{450};

// Set by the signal handler and polled by the wait loops in WaitUntilInRoom and Run, so a signal
// ends the run through the normal stop and clean-up path.
std::atomic<bool> interrupted = false;

// Only sets the flag, since little else may be done inside a signal handler; the loops notice it
// at their next round, after at most a short sleep.
void OnSignal(int) {
    interrupted = true;
}

// A folder of its own for this run's bots, removed when the run ends.
class RunFolder {
public:
    RunFolder() {
        // mkdtemp writes the chosen name over the six X characters in place, so it needs a
        // writable string and not a path. If it fails, path_ stays empty and Run gives up.
        std::string pattern = (std::filesystem::temp_directory_path() / "skyfray-bot-XXXXXX");
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~RunFolder() {
        std::error_code error;
        // An empty path means that no folder was made, so there is nothing to remove. The
        // error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// For a bot in the Failed state. One that failed without a route failure, or whose route ended at
// the server or the login, gives 3; the other route failures give 4.
int ExitCodeOf(const BotPlayer& bot) {
    if (!bot.RouteFailed()) return kExitServerUnreachable;
    const RouteFailure failure = bot.Failure();
    return failure == RouteFailure::ServerUnreachable || failure == RouteFailure::LoginRefused
               ? kExitServerUnreachable
               : kExitRoomRefused;
}

// Waits until the bot has entered its room or failed; false when it did not get in.
bool WaitUntilInRoom(const BotPlayer& bot) {
    // The limit counts from this call and not from the bot's start, so when several creators are
    // waited for in turn, each gets a full 30 s of its own.
    auto until = std::chrono::steady_clock::now() + kCreateTimeout;
    while (bot.State() == BotState::Starting && !interrupted &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return bot.State() == BotState::InRoom;
}

int Run(int argc, char** argv) {
    CLI::App cli{"Skyfray bots: headless players that fight in a room of a game server"};
    std::string host = "127.0.0.1";
    int port = 0;
    scenes::ConnectOptions connect;
    std::vector<std::string> rooms;
    bool create = false;
    // -1 stands for "not given", so map id 0 stays usable with --create.
    int map = -1;
    int count = 1;
    std::string skillName = "normal";
    float seconds = 0;
    std::string logLevel = "info";
    cli.add_option("--host", host, "The game server's address")->capture_default_str();
    cli.add_option("--port", port, "The game server's port")
        ->required()
        ->check(CLI::Range(1, 65535));
    cli.add_option("--room", rooms,
                   "The room to join (or create, with --create); given more than once, the bots "
                   "are dealt to the rooms in turn")
        ->required();
    auto* createFlag = cli.add_flag("--create", create, "The first bot of each room creates it");
    cli.add_option("--map", map, "--create: the map's id")->needs(createFlag);
    cli.add_option("--mode", connect.mode, "--create: the game mode code (O, B, G)")
        ->needs(createFlag);
    cli.add_option("--match", connect.match, "--create: the match kind code (DM, TM)")
        ->needs(createFlag);
    cli.add_option("--count", count, "How many bots")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    cli.add_option("--skill", skillName, "easy, normal or hard (data/bots.json)")
        ->capture_default_str();
    cli.add_option("--seconds", seconds, "Leave after this many seconds (0: until interrupted)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--log-level", logLevel, "trace, debug, info, warn, error, critical or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}))
        ->capture_default_str();
    cli.set_version_flag("--version", base::VersionLine("skyfray-bot"));
    cli.footer(
        "Exit codes: 0 every bot played and left, 1 the bots could not run, 2 a bad option,\n"
        "3 the game server does not answer (or the connection was lost), 4 the room was refused.");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints the help, version or error text here. It returns 0 for --help and
        // --version, which stays 0; any other value becomes 2.
        int code = cli.exit(e);
        return code == 0 ? 0 : kExitBadOption;
    }
    // needs() ties --map, --mode and --match to --create in one direction only; that --create in
    // turn requires all three is checked here by hand.
    if (create && (map < 0 || connect.mode.empty() || connect.match.empty())) {
        fmt::print(stderr, "--create needs --map, --mode and --match\n");
        return kExitBadOption;
    }
    engine::ConfigureLogging(logLevel);
    // The roots must be set before the data is looked up, because Find searches the asset folders
    // given here.
    engine::Resources::SetRoots(content::AssetRoots());

    std::optional<content::GameData> gameData = content::LoadGameData();
    if (!gameData) return kExitFailure;
    // A reference into gameData, handed on to the bots; gameData is declared before them and so
    // outlives them.
    const content::ContentSet& content = *gameData->content;
    auto botsFile = engine::Resources::Find("data/bots.json");
    if (!botsFile) {
        spdlog::critical("game data not found (data/bots.json under any asset folder)");
        return kExitFailure;
    }
    auto settings = LoadBotSettings(*botsFile);
    if (!settings) {
        spdlog::critical("{}", settings.Reason());
        return kExitFailure;
    }
    const BotSkill* skill = settings->FindSkill(skillName);
    if (!skill) {
        fmt::print(stderr, "--skill {}: no such skill in {}\n", skillName, botsFile->string());
        return kExitBadOption;
    }
    // Declared before the bots, as the atlases are, so that it is destroyed after them: the folder
    // goes away once no bot is left to use it.
    RunFolder folder;
    if (folder.Path().empty()) {
        spdlog::critical("cannot make a folder for the bots under {}",
                         std::filesystem::temp_directory_path().string());
        return kExitFailure;
    }

    connect.server = {host, port};
    engine::SharedAtlases atlases;
    std::vector<std::unique_ptr<BotPlayer>> bots;
    for (int i = 0; i < count; ++i) {
        scenes::ConnectOptions options = connect;
        // Deals the bots out in turn: with 3 rooms and 5 bots, the bots 0 to 4 go to rooms 0, 1,
        // 2, 0, 1.
        size_t room = static_cast<size_t>(i) % rooms.size();
        options.room = rooms[room];
        // Bots of two runs of other skills in one room keep names of their own.
        std::string skillPart = skill->name;
        // A skill named "normal" makes the third bot the nickname prefix followed by "Normal3".
        if (!skillPart.empty()) skillPart[0] = static_cast<char>(std::toupper(skillPart[0]));
        options.nickname = settings->nicknamePrefix + skillPart + std::to_string(i + 1);
        // The first rooms.size() bots land in a room of their own index, so they are the creators.
        // The start order below relies on them being at the front of the list.
        if (create && static_cast<size_t>(i) < rooms.size()) options.createOnMap = map;
        // The options of all bots are resolved before the first one starts, so a bad option ends
        // the run before anything connects.
        auto request = scenes::ResolveConnectOptions(content, options);
        if (!request) {
            fmt::print(stderr, "{}\n", request.Reason());
            return kExitBadOption;
        }
        // The number in the nickname differs for each bot, which also keeps their data folders
        // apart.
        bots.push_back(std::make_unique<BotPlayer>(options.nickname, std::move(request.Value()),
                                                   content, *settings, *skill, atlases,
                                                   folder.Path() / options.nickname));
    }

    // From here on Ctrl-C or a termination request leaves the loops below in order, so the bots
    // are stopped and the destructors remove the run's folder.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The time runs from before the first start, so pacing and room creation use it up: 64 bots
    // need 63 pauses of 450 ms, about 28 s. With 0 seconds this moment is ignored by the main
    // loop.
    auto end = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    // Each room must exist before the others look for it: its creator goes first.
    size_t creators = create ? std::min(rooms.size(), bots.size()) : 0;
    auto start = [&](size_t i) {
        // One start per 450 ms is about 22 in 10 s, below the server's limit of 30. The first bot
        // has nothing to wait for.
        if (i > 0) std::this_thread::sleep_for(kStartPace);
        bots[i]->Start();
    };
    for (size_t i = 0; i < creators; ++i) {
        start(i);
    }
    // All creators are started before the first wait, so the rooms are made side by side. One room
    // that fails ends the whole run, before the joining bots start.
    for (size_t i = 0; i < creators; ++i) {
        if (WaitUntilInRoom(*bots[i])) continue;
        if (bots[i]->State() == BotState::Starting) {
            spdlog::critical("{}: the room was not made within {} s", bots[i]->Name(),
                             kCreateTimeout.count());
        }
        // A bot that failed gives the code for its reason; one that merely did not get there in
        // time gives 1.
        int code = bots[i]->State() == BotState::Failed ? ExitCodeOf(*bots[i]) : kExitFailure;
        for (size_t j = 0; j < creators; ++j) {
            bots[j]->Stop();
        }
        bots.clear();
        return code;
    }
    for (size_t i = creators; i < bots.size() && !interrupted; ++i) {
        start(i);
    }

    // A bot counts as running while it is starting or in its room; any other state is an end.
    auto allEnded = [&] {
        for (const auto& bot : bots) {
            if (bot->State() == BotState::Starting || bot->State() == BotState::InRoom) {
                return false;
            }
        }
        return true;
    };
    // Ends on a signal, when no bot is running any more, or when the time is up; seconds of 0
    // switches the last test off.
    while (!interrupted && !allEnded() &&
           (seconds <= 0 || std::chrono::steady_clock::now() < end)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // All bots are told to stop before the first is joined, so they can wind down at the same
    // time.
    for (const auto& bot : bots) {
        bot->Stop();
    }
    int exitCode = 0;
    for (const auto& bot : bots) {
        // State and defeats are read after the join, when the bot's thread can no longer change
        // them.
        bot->Join();
        if (bot->State() == BotState::Starting) {
            spdlog::error("{}: the time was up before it reached the room", bot->Name());
            // The first problem in bot order decides the exit code; later ones do not replace it.
            if (exitCode == 0) exitCode = kExitServerUnreachable;
        }
        if (bot->State() == BotState::Failed && exitCode == 0) exitCode = ExitCodeOf(*bot);
    }
    // One line a bot, for the scripts that count duels.
    for (const auto& bot : bots) {
        fmt::print("{} {} defeats {}\n", bot->Name(), skill->name, bot->Defeats());
    }
    spdlog::info("{} bots done", bots.size());
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    return base::RunProgram("skyfray-bot", argc, argv, Run);
}
