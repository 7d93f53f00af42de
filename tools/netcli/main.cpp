// skyfray-netcli: a command-line peer of the game protocol. Without a subcommand it runs a
// script against one connection; `load` drives many clients and measures the server.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>

#include "json_values.h"
#include "load_run.h"
#include "protocol/rule_tables.h"
#include "script.h"

namespace {

// Fills the room settings the load clients create from the server's data, unless given.
bool PickRoomSettings(const std::string& dataDir, netcli::LoadOptions& options) {
    auto data = protocol::LoadRuleTables(dataDir);
    if (!data) {
        std::cerr << "game data: " << data.ErrorMessage() << '\n';
        return false;
    }
    const auto& d = data.Value();
    const int perRoom = (options.clients + options.rooms - 1) / options.rooms;
    auto map = std::find_if(d.maps.begin(), d.maps.end(),
                            [&](const auto& m) { return m.playerQuantity >= perRoom; });
    if (map == d.maps.end()) {
        std::cerr << "no map takes " << perRoom << " players\n";
        return false;
    }
    options.map = map->id;
    const auto& codes = d.codes;
    if (codes.gameModes.empty() || codes.matches.empty() || codes.characterTypes.empty() ||
        codes.gameTypes.empty()) {
        std::cerr << "the game data lacks rule codes\n";
        return false;
    }
    auto pick = [](const std::vector<std::string>& list, const std::string& wanted) {
        return protocol::HasCode(list, wanted) ? wanted : list.front();
    };
    options.gameMode = pick(codes.gameModes, options.gameMode);
    options.match = pick(codes.matches, options.match);
    options.characterType = pick(codes.characterTypes, options.characterType);
    options.gameType = pick(codes.gameTypes, options.gameType);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skyfray protocol peer: runs a script of procedures, or a load test"};
    netcli::ScriptTarget target;
    target.host = "127.0.0.1";
    target.port = 7777;
    std::string login;
    std::string scriptPath;
    app.add_option("--host", target.host, "server address")->capture_default_str();
    app.add_option("--port", target.port, "server port")->capture_default_str();
    app.add_option("--login", login,
                   "login values as a JSON array, e.g. '[\"1\",\"nick\",0,\"\",0]'");
    app.add_option("--password", target.password, "connection password");
    app.add_option("--connect-timeout", target.connectTimeoutSeconds,
                   "seconds the connection and login may take")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 3600.0));
    app.add_option("script", scriptPath, "script file (standard input when absent)");

    netcli::LoadOptions load;
    std::string dataDir = protocol::DefaultDataDirectory().string();
    auto* loadCommand = app.add_subcommand("load", "many clients in many rooms, with figures");
    loadCommand->add_option("--host", load.host, "server address")->capture_default_str();
    loadCommand->add_option("--port", load.port, "server port")->capture_default_str();
    loadCommand->add_option("--password", load.password, "connection password");
    loadCommand->add_option("--clients", load.clients)
        ->capture_default_str()
        ->check(CLI::Range(1, 4000));
    loadCommand->add_option("--rooms", load.rooms)
        ->capture_default_str()
        ->check(CLI::Range(1, 1000));
    loadCommand->add_option("--rate", load.rate, "states per second per client")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 100.0));
    loadCommand->add_option("--seconds", load.seconds, "length of the measured window")
        ->capture_default_str()
        ->check(CLI::Range(0.5, 3600.0));
    loadCommand->add_option("--threads", load.threads)
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    loadCommand
        ->add_option("--peers-per-address", load.peersPerAddress,
                     "clients per loopback source address")
        ->capture_default_str()
        ->check(CLI::Range(1, 4000));
    loadCommand->add_option("--server-pid", load.serverPid, "read this process's CPU time");
    loadCommand->add_option("--setup-seconds", load.setupSeconds)->capture_default_str();
    loadCommand->add_option("--data-dir", dataDir, "game data for the room settings")
        ->capture_default_str();
    const int badUse = static_cast<int>(netcli::ScriptOutcome::BadScript);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11's own codes (105, 109, ...) would read as failed runs; a bad option is a bad use.
        return app.exit(e) == 0 ? 0 : badUse;
    }

    if (*loadCommand) {
        if (!PickRoomSettings(dataDir, load)) {
            return badUse;
        }
        return netcli::RunLoad(load, std::cout);
    }

    const auto loginJson = nlohmann::json::parse(login.empty() ? "[]" : login, nullptr, false);
    auto values = netcli::ValuesFromJson(loginJson);
    if (login.empty() || !values) {
        std::cerr << "--login needs a JSON array of values"
                  << (values ? "" : ": " + values.ErrorMessage()) << '\n';
        return badUse;
    }
    target.login = std::move(values).Value();
    std::ifstream file;
    if (!scriptPath.empty()) {
        file.open(scriptPath);
        if (!file) {
            std::cerr << "cannot read " << scriptPath << '\n';
            return badUse;
        }
    }
    // The whole script is checked first, so a bad line never costs a connection.
    auto script = netcli::ReadScript(scriptPath.empty() ? std::cin : file);
    if (!script) {
        std::cerr << (scriptPath.empty() ? "standard input" : scriptPath) << ": "
                  << script.ErrorMessage() << '\n';
        return badUse;
    }
    return static_cast<int>(netcli::RunScript(target, script.Value(), std::cout, std::cerr));
}
