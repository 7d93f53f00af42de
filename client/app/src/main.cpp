// skyfray: the game client.
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/build_info.h"
#include "base/program_main.h"
#include "client/arena/frame_trace.h"
#include "client/content/game_data.h"
#include "client/frame/storage_writes.h"
#include "client/hub/static_components_template.h"
#include "client/records/host_address.h"
#include "client/records/web_host_override.h"
#include "client/scenes/connect_scene.h"
#include "client/scenes/scenes.h"
#include "client/scenes/training_scene.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/http_client.h"
#include "engine/input_script_player.h"
#include "engine/render_system.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "progress_warning.h"

namespace {

// Turns the command line into a running game and its end into an exit code. Run parses and
// cross-checks the options, sets up logging, loads the game data and resolves the requested
// training or room against it, all before the world exists. It then builds storage, HTTP client,
// world and application in an order that matters for their destruction, loads the first scene and
// hands control to the application loop. In a headless run, failures to enter a room travel back
// through a shared exit code that replaces the application's own.
std::filesystem::path StateDirectory() {
    // An empty variable counts as unset, here and for HOME below; with neither, the folder is
    // placed under the current directory.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "skyfray";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "state" / "skyfray";
}

// CLI11's own range checks print the whole range of a double; these say plainly what
// is wanted.
CLI::Validator WholeNumberFrom(int least) {
    // An empty string tells CLI11 that the value is accepted, any other is the error to show. The
    // limit is captured by value because the validator outlives this call.
    return CLI::Validator(
        [least](std::string& text) -> std::string {
            int value = 0;
            const char* end = text.data() + text.size();
            auto [stop, error] = std::from_chars(text.data(), end, value);
            // The number must fill the whole text: "12x" stops at the x and is refused, as are an
            // empty text and a value below the minimum.
            if (error == std::errc() && stop == end && value >= least) return {};
            return fmt::format("expected a whole number of {} or more, got \"{}\"", least, text);
        },
        fmt::format("whole number >= {}", least));
}

const CLI::Validator kPositiveSeconds(
    [](std::string& text) -> std::string {
        float value = 0;
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, value);
        // Zero is refused, which lets Run use 0 to mean that the option was not given.
        if (error == std::errc() && stop == end && value > 0) return {};
        return fmt::format("expected a number of seconds above 0, got \"{}\"", text);
    },
    "seconds > 0");

const CLI::Validator kHostAndPort(
    [](std::string& text) {
        // Options with this check can later be parsed again and have Value() taken without another
        // test.
        auto host = ParseHostAndPort(text);
        return host ? std::string() : host.Reason();
    },
    // The options name their type HOST:PORT already; a description would repeat it in --help.
    "");

constexpr int kSmallestSide = 320;
constexpr int kLargestSide = 7680;

// "1920x1080"; none for anything else.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    // Splits at the first x. In "1920x1080x2" the second part is "1080x2", where parsing stops
    // before the end, so the text is refused.
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int sides[2] = {0, 0};
    const std::string_view parts[2] = {std::string_view(text).substr(0, x),
                                       std::string_view(text).substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        const char* end = parts[i].data() + parts[i].size();
        auto [stop, error] = std::from_chars(parts[i].data(), end, sides[i]);
        // Both sides have to be complete numbers within the limits: "1920x200" fails because 200
        // is below 320.
        if (parts[i].empty() || error != std::errc() || stop != end || sides[i] < kSmallestSide ||
            sides[i] > kLargestSide) {
            return std::nullopt;
        }
    }
    return std::make_pair(sides[0], sides[1]);
}

// Exit codes: 0 done, 1 the game could not run as asked, 2 a bad option; a headless --connect
// run that does not reach its room: 3 to 10 (README.md).
constexpr int kExitFailure = 1;
constexpr int kExitBadOption = 2;
constexpr int kExitServerUnreachable = 3;

// The numbers are part of the command line's contract and are repeated in the help footer, so the
// two have to change together. A value outside the listed cases falls through to the general
// failure code.
int ExitCodeOf(RouteFailure failure) {
    switch (failure) {
        case RouteFailure::NoNickname:
            return kExitBadOption;
        case RouteFailure::ServerUnreachable:
            return kExitServerUnreachable;
        case RouteFailure::OtherVersion:
            return 4;
        case RouteFailure::NoSuchRoom:
            return 5;
        case RouteFailure::RoomFull:
            return 6;
        case RouteFailure::WrongPassword:
            return 7;
        case RouteFailure::RoomNotCreated:
            return 8;
        case RouteFailure::RoomRulesRefused:
            return 9;
        case RouteFailure::LoginRefused:
            return 10;
    }
    return kExitFailure;
}

// Returns the process exit code. Option mistakes are found first and return before anything is
// loaded; exceptions thrown once the world is being built are caught at the end and become a
// general failure.
int Run(int argc, char** argv) {
    CLI::App cli{"Skyfray, a 2D online fighting game"};
    bool headless = false;
    std::string dataDir = engine::DefaultDataDirectory("skyfray").string();
    std::string assetsDir;
    std::string logLevel = "info";
    int frames = 0;
    // Stays 0 unless the option is given, and then frame times are left to the application's
    // default.
    float fixedDt = 0;
    std::string screenshot;
    int screenshotFrame = 1;
    std::string inputScript;
    std::string webHost;
    std::string gameServer;
    std::string size;
    cli.add_flag("--headless", headless, "Run with no window and no audio device");
    cli.add_option("--data-dir", dataDir, "Folder of the player's progress")->capture_default_str();
    cli.add_option("--assets-dir", assetsDir, "Extra folder searched first for game files");
    cli.add_option("--frames", frames, "Stop after this many frames (0: run until quit)")
        ->check(WholeNumberFrom(0));
    cli.add_option("--fixed-dt", fixedDt, "Every frame lasts exactly this many seconds")
        ->check(kPositiveSeconds);
    cli.add_option("--screenshot", screenshot, "Write a PNG of the picture at --screenshot-frame");
    cli.add_option("--screenshot-frame", screenshotFrame, "Frame of the screenshot, 1 the first")
        ->check(WholeNumberFrom(1))
        ->capture_default_str();
    cli.add_option("--input-script", inputScript,
                   "Play the input commands of this file, one a line (see docs/examples)");
    bool training = false;
    scenes::TrainingOptions trainingOptions;
    std::string traceFile;
    // The pointers returned for this and other options are kept only to declare which options need
    // or exclude each other.
    auto* trainingFlag =
        cli.add_flag("--training", training, "Start in the offline training mode (scene Training)");
    cli.add_option("--character", trainingOptions.character,
                   "Training: play this catalogue character instead of the current one")
        ->needs(trainingFlag);
    // Optional, so that "not given" stays distinct from every possible id. Training and room
    // creation share the option, and the checks after parsing decide which of them it belongs to.
    std::optional<int> map;
    cli.add_option("--map", map, "Training, or a room --create makes: the map with this id");
    std::string connectTo;
    scenes::ConnectOptions connect;
    std::string createRoom;
    auto* connectOption =
        cli.add_option("--connect", connectTo,
                       "Sign in offline, connect to this game server and enter a room "
                       "(--room or --create)")
            ->check(kHostAndPort)
            ->type_name("HOST:PORT")
            ->excludes(trainingFlag);
    cli.add_option("--nickname", connect.nickname,
                   "--connect: sign in with this nickname (kept when none is yet)")
        ->needs(connectOption);
    auto* roomOption = cli.add_option("--room", connect.room,
                                      "--connect: join the open or private room of this name")
                           ->needs(connectOption);
    cli.add_option("--password", connect.password, "--connect: the room's password")
        ->needs(connectOption);
    auto* createOption = cli.add_option("--create", createRoom,
                                        "--connect: create a room of this name (with --map, "
                                        "--mode and --match)")
                             ->needs(connectOption)
                             ->excludes(roomOption);
    cli.add_option("--mode", connect.mode, "--create: the game mode code (O, B, G)")
        ->needs(createOption);
    cli.add_option("--match", connect.match, "--create: the match kind code (DM, TM)")
        ->needs(createOption);
    cli.add_option("--trace", traceFile,
                   "Write one JSON line per frame with every fighter's state (see docs/trace.md)");
    cli.add_option("--size", size, "Window (or headless picture) size in pixels, WIDTHxHEIGHT")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseSize(text) ? std::string()
                                       : fmt::format(
                                             "expected WIDTHxHEIGHT (each from {} to {}), "
                                             "got \"{}\"",
                                             kSmallestSide, kLargestSide, text);
            },
            ""))
        ->type_name("WIDTHxHEIGHT");
    cli.add_option("--web", webHost,
                   "Reach the web service on this HOST:PORT (every web address of the game)")
        ->check(kHostAndPort)
        ->type_name("HOST:PORT");
    cli.add_option("--game-server", gameServer,
                   "Offer only this game server (HOST:PORT) in the server choice")
        ->check(kHostAndPort)
        ->type_name("HOST:PORT");
    cli.add_option("--log-level", logLevel, "trace, debug, info, warn, error, critical or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}))
        ->capture_default_str();
    cli.set_version_flag("--version", base::VersionLine("skyfray"));
    cli.footer(
        "Exit codes: 0 done, 1 the game could not run as asked (see the log), 2 a bad option;\n"
        "a headless --connect run that does not reach its room: 3 the game server does not\n"
        "answer or is full (or the connection was lost), 4 it speaks another protocol version,\n"
        "5 no such room, 6 the room is full, 7 a wrong password, 8 the room could not be\n"
        "created, 9 this game cannot play in the room, 10 the game server refused the login.");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version through the same exception, with exit code 0. Its
        // various error codes are all reduced to 2, leaving the other numbers free for the
        // meanings in the footer.
        int code = cli.exit(e);
        return code == 0 ? 0 : kExitBadOption;
    }
    const bool connecting = !connectTo.empty();
    if (connecting) {
        // CLI11's needs and excludes cover pairs of options; the rule that one of two must be
        // present is checked by hand.
        if (createRoom.empty() && connect.room.empty()) {
            fmt::print(stderr, "--connect needs --room NAME or --create NAME\n");
            return kExitBadOption;
        }
        if (!createRoom.empty() && (!map || connect.mode.empty() || connect.match.empty())) {
            fmt::print(stderr, "--create needs --map, --mode and --match\n");
            return kExitBadOption;
        }
        // Value() needs no test here because the option's validator has already accepted this
        // text.
        connect.server = ParseHostAndPort(connectTo).Value();
        if (!createRoom.empty()) {
            // Joining and creating share the room field; the map set beside it marks the request
            // as a creation.
            connect.room = createRoom;
            connect.createOnMap = map;
        }
    } else if (map && !training) {
        fmt::print(stderr, "--map goes with --training or --create\n");
        return kExitBadOption;
    }
    // A map given for room creation must not reach the training options, which are resolved on
    // every start.
    trainingOptions.map = training ? map : std::nullopt;
    // With --frames 0 the run has no last frame, so there is nothing to compare. With --frames
    // 100, a screenshot at frame 101 could not be taken and is refused.
    if (!screenshot.empty() && frames > 0 && screenshotFrame > frames) {
        fmt::print(stderr, "--screenshot-frame {} comes after the last frame (--frames {})\n",
                   screenshotFrame, frames);
        return kExitBadOption;
    }

    const std::filesystem::path stateDir = StateDirectory();
    std::error_code error;
    // The error_code form does not throw, so a folder that cannot be created leaves the game
    // running; the log path is then passed as empty.
    std::filesystem::create_directories(stateDir, error);
    engine::ConfigureLogging(logLevel, error ? std::string() : (stateDir / "skyfray.log").string());
    engine::Resources::SetRoots(content::AssetRoots(assetsDir));

    engine::ParsedInputScript script;
    if (!inputScript.empty()) {
        // Read this early so that a faulty script ends the run before a window opens. The commands
        // are moved into the player further down.
        script = engine::ReadInputScript(inputScript);
        if (!script.Ok()) {
            spdlog::critical("input-script {}:{}: {}", inputScript, script.error->line,
                             script.error->message);
            return 2;
        }
    }

    // Lives outside the try block and so outlasts the world, whose scenes are registered with a
    // reference to this content.
    std::optional<content::GameData> gameData = content::LoadGameData();
    if (!gameData) return kExitFailure;
    spdlog::info("game data loaded from {}", gameData->folder.string());
    content::ContentSet& content = *gameData->content;
    // Resolved even without --training, because the training scene is registered on every start.
    auto trainingChoice = scenes::ResolveTrainingOptions(content, trainingOptions);
    if (!trainingChoice) {
        spdlog::critical("{}", trainingChoice.Reason());
        return kExitBadOption;
    }
    std::optional<RoomRequest> roomRequest;
    if (connecting) {
        // Needs the loaded content, which is why these options could not be fully checked during
        // parsing.
        auto request = scenes::ResolveConnectOptions(content, connect);
        if (!request) {
            spdlog::critical("{}", request.Reason());
            return kExitBadOption;
        }
        roomRequest = std::move(request.Value());
    }
    if (!webHost.empty()) {
        // Changes the loaded configuration in place, before the scenes are given the content.
        OverrideWebHost(content.configuracaoKavo, ParseHostAndPort(webHost).Value());
        spdlog::info("web service: {} (--web)", webHost);
    }
    if (!gameServer.empty()) {
        OverrideGameServer(content.configuracaoKavo, ParseHostAndPort(gameServer).Value());
        spdlog::info("game server: {} (--game-server)", gameServer);
    }

    // A session whose progress silently vanishes is worse than none.
    std::optional<std::string> progressProblem;
    // A headless run stops here because nobody would see a notice. With a window the text is kept
    // and shown once the first scene is loaded.
    if (auto problem = engine::DataFolderProblem(dataDir)) {
        progressProblem = fmt::format("Progress cannot be saved in {}: {}.", dataDir, *problem);
        if (headless) {
            spdlog::critical("{} Choose another folder with --data-dir.", *progressProblem);
            return kExitFailure;
        }
        spdlog::error("{} Playing on; nothing of this session will be kept.", *progressProblem);
    }

    try {
        // Storage is declared before the world and therefore destroyed after it, so the world can
        // use it for its whole life.
        engine::Storage storage(dataDir);
        engine::HttpClient http;  // outlives the world, whose objects hold its requests
        engine::World world;
        world.Provide(storage);
        world.Provide(http);
        WriteStorageOncePerFrame(world, storage);
        // Polls the HTTP client at the start of each frame, on the frame loop. The captured
        // reference stays valid because the client outlives the world.
        world.AddHook(engine::FramePhase::BeginFrame, [&http] { http.Poll(); });
        RegisterStaticComponentsTemplate(world, content);
        scenes::RegisterScenes(world, content);
        scenes::RegisterTrainingScene(world, content, *trainingChoice);
        // A headless run ends where a window would show a notice, with a code saying why.
        int routeExitCode = 0;
        // With a window the handler stays empty when it is passed on; only a headless run fills it
        // in to record a code and quit.
        if (roomRequest) {
            scenes::RouteFailureHandler onFailure;
            if (headless) {
                onFailure = [&world, &routeExitCode](RouteFailure failure,
                                                     const std::string& message) {
                    spdlog::critical("cannot enter the room: {}", message);
                    routeExitCode = ExitCodeOf(failure);
                    world.RequestQuit();
                };
                // The start scene comes only after the connection is lost.
                world.AddSceneLoadedListener([&world, &routeExitCode](const engine::SceneInfo& s) {
                    // The first recorded reason wins. If the room was full the code is already 6,
                    // and a later load of the start scene must not turn it into 3.
                    if (s.buildIndex != scenes::kStartIndex || routeExitCode != 0) return;
                    spdlog::critical("the connection to the game server was lost");
                    routeExitCode = kExitServerUnreachable;
                    world.RequestQuit();
                });
            }
            scenes::RegisterConnectScene(world, content, *roomRequest, std::move(onFailure));
        }
        std::optional<FrameTrace> trace;
        if (!traceFile.empty()) {
            trace.emplace(world, traceFile);
            // A trace file that cannot be opened counts as a bad option and ends the run before
            // the application is created.
            if (!trace->IsOpen()) return kExitBadOption;
        }
        engine::ApplicationOptions options;
        options.mode = headless ? engine::WindowMode::Headless : engine::WindowMode::Window;
        options.frameLimit = frames;
        // Without --size the text is empty, ParseSize returns none and the application's default
        // size stays.
        if (auto pixels = ParseSize(size)) std::tie(options.width, options.height) = *pixels;
        if (fixedDt > 0) options.fixedFrameSeconds = fixedDt;
        engine::Application app(world, options);
        engine::PresentWorld(app, world);
        if (!screenshot.empty()) app.ScheduleScreenshot(screenshot, screenshotFrame);
        // Declared at this level because the input feeder refers to it on each call, so it has to
        // stay alive until app.Run() returns.
        std::optional<engine::InputScriptPlayer> player;
        if (!inputScript.empty()) {
            // The callback lets a script request screenshots from the application without the
            // player knowing about it.
            player.emplace(world, std::move(script.commands),
                           [&app](const std::filesystem::path& file, int frame) {
                               app.ScheduleScreenshot(file, frame);
                           });
            app.SetInputFeeder([&player] { player->FeedNextFrame(); });
        }
        // A missing sound device means silence, never a failure.
        if (!headless) engine::Audio::Open(engine::AudioOutput::Device);
        // The parser has already ruled out training together with a connection, so the order of
        // the tests does not matter. A normal start loads scene 0.
        world.LoadSceneNow(training      ? scenes::kTrainingBuildIndex
                           : roomRequest ? scenes::kConnectBuildIndex
                                         : 0);
        if (progressProblem) {
            ShowProgressWarning(world, *progressProblem +
                                           " Nothing of this session will be kept; start the "
                                           "game with --data-dir and a folder it can write.");
        }
        int exitCode = app.Run();
        // The world's objects and asset caches (sounds, fonts) go while the mixer and SDL
        // still run; the application shuts SDL down when it goes.
        world.Clear();
        engine::Audio::Close();
        // A recorded room failure takes precedence over the application's result, so a wrong
        // password ends the process with 7 whatever app.Run() returned.
        return routeExitCode != 0 ? routeExitCode : exitCode;
    } catch (const std::exception& e) {
        spdlog::critical("{}", e.what());
        return kExitFailure;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Run is passed as the program's body, and its exit code is meant for the shell through
    // RunProgram's return value.
    return base::RunProgram("skyfray", argc, argv, Run);
}
