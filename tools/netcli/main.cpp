// skyfray-netcli: a command-line peer of the game protocol. Without a subcommand it runs a
// script against one connection; `load` drives many clients and measures the server; `flood`
// probes its limits on respawns, deaths and kill credit.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>

#include "base/build_info.h"
#include "base/program_main.h"
#include "flood_run.h"
#include "json_values.h"
#include "load_run.h"
#include "protocol/rule_tables.h"
#include "script.h"

namespace {

int Run(int argc, char** argv) {
    CLI::App app{"Skyfray protocol peer: runs a script of procedures, or a load test"};
    app.set_version_flag("--version", base::VersionLine("skyfray-netcli"));
    netcli::ScriptTarget target;
    // These defaults are set before the options are added, because capture_default_str copies the
    // variable's current value into the help text at the time of the call.
    target.host = "127.0.0.1";
    target.port = 7777;
    std::string login;
    std::string scriptPath;
    app.add_option("--host", target.host, "server address")->capture_default_str();
    app.add_option("--port", target.port, "server port")->capture_default_str();
    // Declared as optional here because the load and flood subcommands run without it; script mode
    // insists on a non-empty value after parsing.
    app.add_option("--login", login,
                   "login values as a JSON array, e.g. '[\"1\",\"nick\",0,\"\",0]'");
    app.add_option("--password", target.password, "connection password");
    app.add_option("--connect-timeout", target.connectTimeoutSeconds,
                   "seconds the connection and login may take")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 3600.0));
    app.add_option("script", scriptPath, "script file (standard input when absent)");

    netcli::LoadOptions load;
    // Shared by both subcommands: each has its own --data-dir option, but both write into this one
    // string, which PickRoom later reads the rule tables from.
    std::string dataDir = protocol::DefaultDataDirectory().string();
    auto* loadCommand = app.add_subcommand("load", "many clients in many rooms, with figures");
    loadCommand->add_option("--host", load.host, "server address")->capture_default_str();
    loadCommand->add_option("--port", load.port, "server port")->capture_default_str();
    loadCommand->add_option("--password", load.password, "connection password");
    loadCommand->add_option("--clients", load.clients)
        ->capture_default_str()
        ->check(CLI::Range(1, 4000));
    // The lower bound of 1 matters beyond good sense, as the number of rooms is the divisor when
    // clients are spread over rooms below.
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
    netcli::FloodOptions flood;
    std::string floodKind = "respawn";
    auto* floodCommand =
        app.add_subcommand("flood", "probes of the respawn, death and kill-credit limits");
    // A positional word, not a flag. The check limits it to two spellings, so the later conversion
    // to FloodKind can treat everything except "farm" as respawn.
    floodCommand->add_option("kind", floodKind, "respawn or farm")
        ->check(CLI::IsMember({"respawn", "farm"}))
        ->capture_default_str();
    floodCommand->add_option("--host", flood.host, "server address")->capture_default_str();
    floodCommand->add_option("--port", flood.port, "server port")->capture_default_str();
    floodCommand->add_option("--password", flood.password, "connection password");
    // Zero is allowed and still gives a valid room, since the room size is computed as members
    // plus one.
    floodCommand->add_option("--members", flood.members, "silent room members (respawn)")
        ->capture_default_str()
        ->check(CLI::Range(0, 64));
    floodCommand->add_option("--rate", flood.rate, "pairs per second")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 100000.0));
    floodCommand->add_option("--pairs", flood.pairs, "most pairs sent")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    floodCommand->add_option("--description-bytes", flood.descriptionBytes)
        ->capture_default_str()
        ->check(CLI::Range(2, 30000));
    floodCommand->add_option("--server-pid", flood.serverPid, "read this process's memory");
    floodCommand->add_option("--data-dir", dataDir, "game data for the room settings")
        ->capture_default_str();

    // One exit code for every kind of misuse: bad options, no suitable room, a bad login, an
    // unreadable script file or a script that does not parse.
    const int badUse = static_cast<int>(netcli::ScriptOutcome::BadScript);
    try {
        // CLI11 also throws for --help and --version. The handler lets exit print the text and
        // keeps its 0 for those, while real parse errors become badUse.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11's own codes (105, 109, ...) would read as failed runs; a bad option is a bad use.
        return app.exit(e) == 0 ? 0 : badUse;
    }

    // A subcommand converts to true once it was given on the command line. Flood is tested before
    // load, and script mode is what remains when neither was named.
    if (*floodCommand) {
        flood.kind = floodKind == "farm" ? netcli::FloodKind::Farm : netcli::FloodKind::Respawn;
        // The room must hold this many players: a fixed 3 for farm, or one place more than the
        // silent members for respawn, so 10 members need a map for 11.
        const int players = flood.kind == netcli::FloodKind::Farm ? 3 : flood.members + 1;
        if (!netcli::PickRoom(dataDir, players, flood.room, std::cerr)) {
            return badUse;
        }
        return netcli::RunFlood(flood, std::cout);
    }
    if (*loadCommand) {
        // Division rounded up, so that the fullest room still fits: 1000 clients in 100 rooms give
        // 1099 / 100 = 10 each, and 1001 clients give 1100 / 100 = 11.
        const int perRoom = (load.clients + load.rooms - 1) / load.rooms;
        if (!netcli::PickRoom(dataDir, perRoom, load.room, std::cerr)) {
            return badUse;
        }
        return netcli::RunLoad(load, std::cout);
    }

    // With exceptions turned off, malformed text yields a discarded JSON value instead of a throw,
    // and ValuesFromJson judges the result. A missing login is replaced by an empty array so that
    // it parses, then is rejected by the separate empty test below.
    const auto loginJson = nlohmann::json::parse(login.empty() ? "[]" : login, nullptr, false);
    auto values = netcli::ValuesFromJson(loginJson);
    if (login.empty() || !values) {
        std::cerr << "--login needs a JSON array of values"
                  << (values ? "" : ": " + values.Reason()) << '\n';
        return badUse;
    }
    target.login = std::move(values).Value();
    // Declared outside the block because ReadScript reads from it afterwards; it stays unopened
    // when the script comes from standard input.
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
        std::cerr << (scriptPath.empty() ? "standard input" : scriptPath) << ": " << script.Reason()
                  << '\n';
        return badUse;
    }
    // The outcome's numeric value is the exit code. Events go to standard output and messages to
    // standard error, so the event stream can be piped on its own.
    return static_cast<int>(netcli::RunScript(target, script.Value(), std::cout, std::cerr));
}

}  // namespace

int main(int argc, char** argv) {
    return base::RunProgram("skyfray-netcli", argc, argv, Run);
}
