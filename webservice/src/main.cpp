/*
 * Runs the web service or an operator command on its SQLite store, as the command line chooses.
 * Both subcommands go through ReadConfig and OpenStore, so they work with the same settings and
 * games. Serve then blocks the stop signals, opens the store, binds the port, starts a signal
 * thread and serves until stopped, in that order. A failure to configure, open or bind on that
 * path is logged and gives exit code 1.
 */
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "admin.h"
#include "base/build_info.h"
#include "base/program_main.h"
#include "webservice/config.h"
#include "webservice/sqlite_store.h"
#include "webservice/web_service.h"

namespace {

// An empty variable counts as unset. With XDG_DATA_HOME unset and HOME=/home/player the result is
// /home/player/.local/share/skyfray-web/web.sqlite; with neither, the path is relative to the
// working directory.
std::string DefaultDatabase() {
    std::filesystem::path base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return (base / "skyfray-web" / "web.sqlite").string();
}

// An empty path means no --config was given and yields the default settings. The reason a file
// fails to load is logged here, so callers only need to stop on nullopt.
std::optional<webservice::ServiceConfig> ReadConfig(const std::string& path) {
    if (path.empty()) {
        return webservice::ServiceConfig{};
    }
    auto config = webservice::LoadConfigFile(path);
    if (!config) {
        spdlog::error("{}", config.Reason());
        return std::nullopt;
    }
    return std::move(config).Value();
}

std::unique_ptr<webservice::SqliteStore> OpenStore(const std::string& path,
                                                   const webservice::ServiceConfig& config) {
    const auto folder = std::filesystem::path(path).parent_path();
    // A bare file name such as web.sqlite has no parent folder to create.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder);
    }
    auto store = std::make_unique<webservice::SqliteStore>(path, config.busyTimeoutMs);
    for (const auto game : config.games) {
        store->EnsureGame(game, "");
    }
    return store;
}

int Serve(const std::string& bind, int port, const std::string& database,
          const webservice::ServiceConfig& config) {
    // Signals are taken by one thread with sigwait, so every other thread starts with them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A stop signal that arrives while the store is still opening stays pending until the
    // watcher's sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Otherwise a write to a connection the peer has closed could end the process; now it fails
    // with EPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<webservice::SqliteStore> store;
    try {
        store = OpenStore(database, config);
    } catch (const std::exception& error) {
        spdlog::error("cannot open the store {}: {}", database, error.what());
        return 1;
    }
    webservice::WebService service(config, *store);
    const auto bound = service.Bind(bind, port);
    if (!bound) {
        spdlog::error("{}", bound.error);
        return 1;
    }
    // Started only once binding has succeeded, since returning past a joinable std::thread would
    // terminate the process. It refers to service, so it must be joined before Serve returns.
    std::thread signalWatcher([&service, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        spdlog::info("stopping on signal {}", received);
        service.Stop();
    });
    spdlog::info("store {} (schema {})", database, webservice::SqliteStore::SchemaVersion());
    spdlog::info("skyfray-web listening on {}:{} with {} workers", bind, bound.port,
                 config.WorkerCount());
    const bool served = service.Run();
    // Wakes the watcher when serving ended by itself.
    kill(getpid(), SIGTERM);
    signalWatcher.join();
    spdlog::info("stopped");
    return served ? 0 : 1;
}

int Run(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("skyfray-web"));

    CLI::App app("skyfray-web: sign-in, rewards, gift codes, rankings and version texts");
    app.set_version_flag("--version", base::VersionLine("skyfray-web"));
    app.require_subcommand(1);
    // Both subcommands write to these same variables; exactly one subcommand is accepted per run,
    // so they cannot compete.
    std::string database = DefaultDatabase();
    std::string configPath;
    std::string logLevel = "info";
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error"}))
        ->capture_default_str();

    auto* serve = app.add_subcommand("serve", "run the web service");
    std::string bind = "127.0.0.1";
    int port = 8080;
    serve->add_option("--bind", bind, "address to listen on")->capture_default_str();
    serve->add_option("--port", port, "port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    serve->add_option("--db", database, "SQLite file")->capture_default_str();
    serve->add_option("--config", configPath, "JSON settings file")->check(CLI::ExistingFile);

    auto* admin = app.add_subcommand("admin", "operator commands on the store");
    admin->add_option("--db", database, "SQLite file")->capture_default_str();
    admin->add_option("--config", configPath, "JSON settings file")->check(CLI::ExistingFile);
    int adminExit = 0;
    // The lambda captures by reference, so when a store is asked for it sees the parsed --db and
    // --config instead of the defaults present now. ReadConfig has already logged the detail
    // behind the exception.
    webservice::AddAdminCommands(
        *admin,
        [&]() -> std::unique_ptr<webservice::Store> {
            const auto config = ReadConfig(configPath);
            if (!config) {
                throw webservice::StoreError("bad configuration");
            }
            return OpenStore(database, *config);
        },
        adminExit);

    CLI11_PARSE(app, argc, argv);
    spdlog::set_level(spdlog::level::from_str(logLevel));
    if (admin->parsed()) {
        return adminExit;
    }
    const auto config = ReadConfig(configPath);
    if (!config) {
        return 1;
    }
    return Serve(bind, port, database, *config);
}

}  // namespace

int main(int argc, char** argv) {
    return base::RunProgram("skyfray-web", argc, argv, Run);
}
