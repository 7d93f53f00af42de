// skyfray-server: the game server process. One thread; a tick of 20 ms receives, answers and
// then sends each peer its batch.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <csignal>
#include <optional>

#include "base/build_info.h"
#include "base/program_main.h"
#include "netlib/net_server.h"
#include "protocol/rule_tables.h"
#include "server/game_server.h"
#include "server/server_config.h"

namespace {

// Signal handlers may portably write only a very small set of types, and volatile sig_atomic_t is
// one of them. The handler does nothing but set the flag; the main loop reads it once per tick.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

constexpr auto kTick = std::chrono::milliseconds(20);

// The four traffic counters are divided by the time they cover, so 500 packets over 10 seconds
// print as 50/s. Malformed packets and dropped datagrams are printed as plain counts.
void LogStats(netlib::NetServer& net, const server::GameServer& game, double seconds) {
    const auto t = net.TakeTraffic();
    spdlog::info(
        "stats: peers {}, rooms {}, packets in {:.0f}/s out {:.0f}/s, bytes in {:.0f}/s out "
        "{:.0f}/s, malformed {}, dropped datagrams {}",
        net.PlayerCount(), game.RoomCount(), t.enet.packetsReceived / seconds,
        t.enet.packetsSent / seconds, t.enet.bytesReceived / seconds, t.enet.bytesSent / seconds,
        t.malformedPackets, t.rejectedDatagrams);
}

// Returns 2 when the settings or the game data cannot be loaded, 1 when the network server does
// not start, and 0 after a stop signal.
int Run(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("server"));

    CLI::App app{"Skyfray game server"};
    std::uint16_t port = 7777;
    // Loopback by default: other machines can reach the server only when --bind names another
    // address.
    std::string bind = "127.0.0.1";
    std::string configPath;
    // Stays empty unless the option is given, so that the number from the settings file is
    // replaced only on request.
    std::optional<std::size_t> maxClients;
    std::string logLevel = "info";
    std::string dataDir;
    app.add_option("--port", port, "UDP port to listen on (0 picks a free one)")
        ->capture_default_str();
    app.add_option("--bind", bind, "address to listen on")->capture_default_str();
    app.add_option("--config", configPath, "JSON settings file")->check(CLI::ExistingFile);
    app.add_option("--max-clients", maxClients, "most players at once (overrides the settings)")
        ->check(CLI::Range(1, 4000));
    app.add_option("--log-level", logLevel, "trace, debug, info, warn or error")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error"}))
        ->capture_default_str();
    app.add_option("--data-dir", dataDir, "folder with maps.json and others.json");
    app.set_version_flag("--version", base::VersionLine("skyfray-server"));
    // The macro returns from Run by itself on a bad option, and also after --help or --version.
    CLI11_PARSE(app, argc, argv);

    spdlog::set_level(spdlog::level::from_str(logLevel));

    server::ServerConfig config;
    if (!configPath.empty()) {
        auto loaded = server::LoadServerConfig(configPath);
        if (!loaded) {
            spdlog::critical("{}", loaded.Reason());
            return 2;
        }
        config = std::move(loaded).Value();
    }
    if (maxClients) {
        config.maxClients = *maxClients;
    }
    if (dataDir.empty()) {
        dataDir = protocol::DefaultDataDirectory().string();
    }
    auto data = protocol::LoadRuleTables(dataDir);
    if (!data) {
        spdlog::critical("game data: {}", data.Reason());
        return 2;
    }

    netlib::NetServerConfig netConfig;
    netConfig.bindAddress = bind;
    netConfig.port = port;
    netConfig.maxPlayers = config.maxClients;
    netConfig.peersPerAddress = config.peersPerAddress;
    netConfig.password = config.password;
    netConfig.malformedLimit = config.malformedLimit;
    netConfig.timeoutMs = config.timeoutMs;
    auto started = netlib::NetServer::Start(netConfig);
    if (!started) {
        spdlog::critical("{}", started.Reason());
        return 1;
    }
    // The server object is reached through started, which must therefore outlive net and game.
    // Game is declared later and so is destroyed first.
    auto& net = *started.Value();
    // Has to be read before the next line moves config away.
    const auto statsInterval = std::chrono::seconds(config.statsIntervalSeconds);
    server::GameServer game(net, std::move(config), std::move(data).Value());

    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // Prints net.Port() and not port, because with port 0 the real number is known only after the
    // start.
    spdlog::info("listening on {}:{} (data from {})", bind, net.Port(), dataDir);

    using Clock = std::chrono::steady_clock;
    auto nextTick = Clock::now() + kTick;
    auto nextStats = Clock::now() + statsInterval;
    auto lastStats = Clock::now();
    while (g_stop == 0) {
        // The order matters: Service hands incoming messages to the game, Tick does the timed
        // work, and Flush comes last so that what both queued leaves in this tick.
        net.Service(game, nextTick);
        const auto now = Clock::now();
        game.Tick(now);
        net.Flush();
        // Steps from the planned time, not from now, so that small delays do not add up: a tick
        // due at 100 ms that runs at 103 is followed by one at 120, not 123. If it ran at 190, 120
        // would already be past and the next is set to 210.
        nextTick += kTick;
        // After a stall, start afresh instead of running a burst of late ticks.
        if (nextTick < now) {
            nextTick = now + kTick;
        }
        if (now >= nextStats) {
            // Uses the time that really passed, since a late tick makes the period longer than
            // statsInterval.
            LogStats(net, game, std::chrono::duration<double>(now - lastStats).count());
            lastStats = now;
            nextStats = now + statsInterval;
        }
    }
    spdlog::info("shutting down: {} players disconnected", net.PlayerCount());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return base::RunProgram("skyfray-server", argc, argv, Run);
}
