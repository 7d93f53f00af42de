// skyfray-netsim: a UDP relay between game clients and a server that delays, jitters and drops
// datagrams, so that tests and benchmarks meet a real network's troubles on loopback.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>

#include "base/build_info.h"
#include "base/program_main.h"
#include "relay.h"

namespace {

constexpr int kBadUse = 2;

std::chrono::microseconds FromMilliseconds(double milliseconds) {
    return std::chrono::microseconds(std::llround(milliseconds * 1000));
}

void PrintCounts(const netsim::RelayCounts& counts) {
    const auto line = [](const char* direction, const netsim::DirectionCounts& c) {
        std::printf("%s: relayed %llu, dropped %llu, unsent %llu\n", direction,
                    static_cast<unsigned long long>(c.relayed),
                    static_cast<unsigned long long>(c.dropped),
                    static_cast<unsigned long long>(c.unsent));
    };
    line("to server", counts.toServer);
    line("to clients", counts.toClient);
    std::printf("clients: %llu seen, %llu expired\n",
                static_cast<unsigned long long>(counts.clients),
                static_cast<unsigned long long>(counts.expired));
    std::fflush(stdout);
}

int Run(int argc, char** argv) {
    CLI::App app{"Skyfray network simulator: a UDP relay that delays, jitters and drops datagrams"};
    app.set_version_flag("--version", base::VersionLine("skyfray-netsim"));
    std::uint16_t listenPort = 0;
    std::string bind = "127.0.0.1";
    std::string to;
    double delayMs = 0;
    double jitterMs = 0;
    double loss = 0;
    std::uint64_t seed = 1;
    double idleSeconds = 60;
    app.add_option("--listen", listenPort, "port the clients send to (0: any free one)")
        ->required();
    app.add_option("--bind", bind, "address the clients send to")->capture_default_str();
    app.add_option("--to", to, "the server, HOST:PORT")->required();
    app.add_option("--delay", delayMs, "milliseconds each datagram is held, each direction")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 60000.0));
    app.add_option("--jitter", jitterMs, "milliseconds the delay varies by, either way")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 60000.0));
    app.add_option("--loss", loss, "fraction of datagrams lost, each direction")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--seed", seed, "seed of the losses and delays")->capture_default_str();
    app.add_option("--idle-timeout", idleSeconds,
                   "seconds of silence from a client before its upstream socket closes")
        ->capture_default_str()
        ->check(CLI::Range(0.01, 86400.0));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11's own codes (105, 109, ...) would read as failed runs; a bad option is a bad use.
        return app.exit(e) == 0 ? 0 : kBadUse;
    }

    netsim::RelayOptions options;
    options.link = {FromMilliseconds(delayMs), FromMilliseconds(jitterMs), loss};
    options.seed = seed;
    options.idleTimeout = std::chrono::milliseconds(std::llround(idleSeconds * 1000));
    if (options.idleTimeout <= options.link.LongestDelay()) {
        std::cerr << "--idle-timeout must be longer than the delay and jitter together\n";
        return kBadUse;
    }
    auto server = netsim::ParseHostPort(to);
    auto local = netsim::ResolveHost(bind, listenPort);
    if (!server || !local) {
        std::cerr << (server ? "--bind: " + local.Reason() : "--to: " + server.Reason()) << '\n';
        return kBadUse;
    }
    options.server = server.Value();
    options.listen = local.Value();

    // Blocked before the relay starts, so a stop request waits in the descriptor until the loop
    // reads it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int stop = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (stop < 0) {
        std::perror("netsim: signalfd");
        return 1;
    }

    auto relay = netsim::Relay::Open(options);
    if (!relay) {
        std::cerr << "netsim: " << relay.Reason() << '\n';
        return 1;
    }
    std::printf(
        "netsim: listening on %s, relaying to %s (delay %g ms, jitter %g ms, loss %g, seed "
        "%llu)\n",
        relay.Value()->Listening().ToString().c_str(), options.server.ToString().c_str(), delayMs,
        jitterMs, loss, static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    const auto ran = relay.Value()->Run(stop);
    close(stop);
    PrintCounts(relay.Value()->Counts());
    if (!ran) {
        std::cerr << "netsim: " << ran.Reason() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return base::RunProgram("skyfray-netsim", argc, argv, Run);
}
