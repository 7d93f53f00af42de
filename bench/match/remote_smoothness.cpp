// How closely a remote fighter follows its owner through a bad network: a real skyfray-server,
// an owner client (straight to the server) that runs, jumps and flies to an input script, and
// an observer client behind skyfray-netsim; both write frame traces. For every frame of the
// observer in which the owner's copy shows, the distance between the copy and the owner's own
// position at the same network time (the owner's trace interpolated between its two frames
// around that time), in the fighter's widths; and the bytes each client sent and received a
// second. Prints p50, p95, p99 and max, and the byte rates.
//
//   skyfray_remote_smoothness [SECONDS] [DELAY_MS] [JITTER_MS] [LOSS]   (40 80 20 0.05)
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame_trace_file.h"
#include "netsim_run.h"
#include "program_process.h"
#include "support/server_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Sample {
    double time = 0;
    double x = 0;
    double y = 0;
};

// Runs right and back left across the middle of the map, jumping and flying a little on the
// way, for about `seconds`; back in after a defeat (a fall, say).
std::string OwnerScript(int seconds) {
    std::ostringstream script;
    script << "1 wait Spawn Button\n1 click Spawn Button\n";
    long frame = 60;
    const long end = 60L * seconds;
    while (frame < end) {
        script << frame << " click Spawn Button\n";
        for (const char* way : {"D", "A"}) {
            script << frame << " down " << way << "\n";
            script << frame + 20 << " down Space\n" << frame + 24 << " up Space\n";
            // Out of jumps, held: a short flight.
            script << frame + 34 << " down Space\n" << frame + 38 << " up Space\n";
            script << frame + 44 << " down Space\n" << frame + 64 << " up Space\n";
            script << frame + 70 << " up " << way << "\n";
            frame += 90;
        }
    }
    script << end + 120 << " quit\n";
    return script.str();
}

// The local fighter's positions of a trace, by network time.
std::vector<Sample> OwnPath(const e2e::FrameTraceFile& trace, int& player) {
    std::vector<Sample> path;
    for (const auto& line : trace.Lines()) {
        const auto* fighter = e2e::FrameTraceFile::LocalFighter(line);
        if (!fighter || !line.contains("net") || fighter->value("dead", false)) continue;
        player = line["net"]["player"].get<int>();
        path.push_back({line["net"]["time"].get<double>(), (*fighter)["pos"][0].get<double>(),
                        (*fighter)["pos"][1].get<double>()});
    }
    return path;
}

// The copy of `owner`'s fighter in another client's trace, by that client's network time.
std::vector<Sample> CopyPath(const e2e::FrameTraceFile& trace, int owner) {
    std::vector<Sample> path;
    for (const auto& line : trace.Lines()) {
        if (!line.contains("net")) continue;
        for (const auto& fighter : line["fighters"]) {
            if (fighter["local"].get<bool>() || fighter["id"].get<int>() != owner) continue;
            path.push_back({line["net"]["time"].get<double>(), fighter["pos"][0].get<double>(),
                            fighter["pos"][1].get<double>()});
        }
    }
    return path;
}

// The owner's position at `time`, between the two samples around it; none outside the path.
std::optional<Sample> At(const std::vector<Sample>& path, double time) {
    auto after = std::lower_bound(path.begin(), path.end(), time,
                                  [](const Sample& s, double t) { return s.time < t; });
    if (after == path.begin() || after == path.end()) return std::nullopt;
    const Sample& before = *(after - 1);
    const double span = after->time - before.time;
    const double f = span > 0 ? (time - before.time) / span : 0;
    return Sample{time, before.x + (after->x - before.x) * f, before.y + (after->y - before.y) * f};
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// Bytes a second over the trace's connected stretch.
double BytesPerSecond(const e2e::FrameTraceFile& trace) {
    const nlohmann::json* first = nullptr;
    const nlohmann::json* last = nullptr;
    for (const auto& line : trace.Lines()) {
        if (!line.contains("net")) continue;
        if (!first) first = &line;
        last = &line;
    }
    if (!first || first == last) return 0;
    const auto bytes = [](const nlohmann::json& l) {
        return l["net"]["sent"].get<double>() + l["net"]["received"].get<double>();
    };
    const double seconds =
        (*last)["net"]["time"].get<double>() - (*first)["net"]["time"].get<double>();
    return seconds > 0 ? (bytes(*last) - bytes(*first)) / seconds : 0;
}

double FighterWidth() {
    std::ifstream in(fs::path(SKYFRAY_SOURCE_DATA_DIR) / "arena.json");
    const auto arena = nlohmann::json::parse(in, nullptr, false);
    return arena.is_discarded() ? 0.3 : arena["fighterBody"]["size"][0].get<double>();
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 40;
    const std::string delay = argc > 2 ? argv[2] : "80";
    const std::string jitter = argc > 3 ? argv[3] : "20";
    const std::string loss = argc > 4 ? argv[4] : "0.05";
    char pattern[] = "/tmp/skyfray-smoothness-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path dir = pattern;

    server_test::ServerProcess server(R"({"peersPerAddress": 16})", {}, SKYFRAY_SOURCE_DATA_DIR);
    if (server.Port() == 0) {
        fmt::print(stderr, "the server did not start:\n{}\n", server.Log());
        return 1;
    }
    netsim_test::NetsimRun relay(
        server.Port(), {"--delay", delay, "--jitter", jitter, "--loss", loss, "--seed", "3"});
    if (relay.Port() == 0) {
        fmt::print(stderr, "the relay did not start:\n{}\n", relay.Log());
        return 1;
    }
    std::ofstream(dir / "owner.input") << OwnerScript(seconds);
    std::ofstream(dir / "observer.input") << 60L * (seconds + 4) << " quit\n";
    // The room first, then the observer in it.
    test_support::ProgramProcess owner({SKYFRAY_CLIENT_BINARY,
                                        "--headless",
                                        "--data-dir",
                                        (dir / "owner").string(),
                                        "--connect",
                                        "127.0.0.1:" + std::to_string(server.Port()),
                                        "--nickname",
                                        "Owner",
                                        "--create",
                                        "Measure",
                                        "--map",
                                        "0",
                                        "--mode",
                                        "O",
                                        "--match",
                                        "DM",
                                        "--input-script",
                                        (dir / "owner.input").string(),
                                        "--trace",
                                        (dir / "owner.jsonl").string()},
                                       dir / "owner.log");
    if (!server.WaitForLog("created room", 20s)) {
        fmt::print(stderr, "the owner made no room:\n{}\n", owner.Log());
        return 1;
    }
    test_support::ProgramProcess observer(
        {SKYFRAY_CLIENT_BINARY, "--headless", "--data-dir", (dir / "observer").string(),
         "--connect", "127.0.0.1:" + std::to_string(relay.Port()), "--nickname", "Observer",
         "--room", "Measure", "--input-script", (dir / "observer.input").string(), "--trace",
         (dir / "observer.jsonl").string()},
        dir / "observer.log");
    const auto limit = std::chrono::seconds(seconds + 60);
    const int ownerExit = owner.Wait(limit);
    const int observerExit = observer.Wait(limit);
    const auto counts = relay.Stop();

    const e2e::FrameTraceFile ownerTrace(dir / "owner.jsonl");
    const e2e::FrameTraceFile observerTrace(dir / "observer.jsonl");
    int ownerId = 0;
    const auto own = OwnPath(ownerTrace, ownerId);
    const auto copy = CopyPath(observerTrace, ownerId);
    const double width = FighterWidth();
    std::vector<double> gaps;
    for (const Sample& seen : copy) {
        if (auto truth = At(own, seen.time)) {
            gaps.push_back(std::hypot(seen.x - truth->x, seen.y - truth->y) / width);
        }
    }
    double travelled = 0;
    for (size_t i = 1; i < own.size(); ++i) {
        travelled += std::hypot(own[i].x - own[i - 1].x, own[i].y - own[i - 1].y);
    }
    fmt::print("network: {} ms delay, {} ms jitter, {} loss; {} s of play\n", delay, jitter, loss,
               seconds);
    fmt::print("owner exit {}, observer exit {}; owner travelled {:.1f} units in {} frames\n",
               ownerExit, observerExit, travelled, own.size());
    fmt::print(
        "copy vs owner at the same network time, in fighter widths ({} u), over {} frames:\n",
        width, gaps.size());
    fmt::print("  p50 {:.2f}  p95 {:.2f}  p99 {:.2f}  max {:.2f}\n", Percentile(gaps, 0.5),
               Percentile(gaps, 0.95), Percentile(gaps, 0.99), Percentile(gaps, 1.0));
    fmt::print("bytes a second, sent + received: owner {:.0f}, observer {:.0f}\n",
               BytesPerSecond(ownerTrace), BytesPerSecond(observerTrace));
    if (counts) {
        fmt::print("relay: to server {} relayed {} dropped; to clients {} relayed {} dropped\n",
                   counts->toServer.relayed, counts->toServer.dropped, counts->toClient.relayed,
                   counts->toClient.dropped);
    }
    const bool measured = !gaps.empty();
    if (!measured) {
        fmt::print(stderr, "no frame showed the owner's copy; logs in {}\n", dir.string());
        return 1;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
