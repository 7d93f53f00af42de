// How closely a remote copy follows its owner, on a simulated link of a player far away
// (80 ms each way with 20 ms of jitter, 5 % of the states lost, seeded): an owner flying a curved
// path at up to about 7 u/s streams 20 states a second for a minute, and each frame at 60 fps the
// copy is placed where RemoteMotion shows it. Reported in fighter widths (0.3 u, arena.json): the
// distance to where the owner is at that same network time (the trail: mostly the delay times
// the speed), and to where the owner was at the shown time (what the interpolation gets wrong).
// Then the cost of placing one copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "client/network/remote_motion.h"

namespace {

constexpr double kSendInterval = 0.05;
constexpr double kFrame = 1.0 / 60;
constexpr float kFighterWidth = 0.3f;

engine::Vec3 OwnerAt(double t) {
    const auto s = static_cast<float>(t);
    return {6 * std::sin(s * 1.1f), 2 + 2 * std::cos(s * 1.7f), 0};
}

engine::Vec3 OwnerVelocity(double t) {
    const auto s = static_cast<float>(t);
    return {6.6f * std::cos(s * 1.1f), -3.4f * std::sin(s * 1.7f), 0};
}

float Percentile(std::vector<float> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

struct Arrival {
    double at;
    TimedState state;
};

void BM_RemoteFighterTrail(benchmark::State& state) {
    std::vector<float> trail;
    std::vector<float> error;
    for (auto _ : state) {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> jitter(-0.02, 0.02);
        std::bernoulli_distribution lost(0.05);
        std::vector<Arrival> arrivals;
        for (double t = 0; t < 60; t += kSendInterval) {
            if (lost(random)) continue;
            arrivals.push_back({t + 0.08 + jitter(random), {t, OwnerAt(t), OwnerVelocity(t)}});
        }
        std::stable_sort(arrivals.begin(), arrivals.end(),
                         [](const Arrival& a, const Arrival& b) { return a.at < b.at; });
        RemoteMotion motion;
        trail.clear();
        error.clear();
        size_t next = 0;
        for (double now = 0; now < 60; now += kFrame) {
            for (; next < arrivals.size() && arrivals[next].at <= now; ++next) {
                motion.Push(arrivals[next].state, arrivals[next].at);
            }
            auto shown = motion.Sample(now);
            // The first second settles the estimate of the states' age.
            if (!shown || now < 1) continue;
            trail.push_back((*shown - OwnerAt(now)).Length() / kFighterWidth);
            error.push_back((*shown - OwnerAt(motion.ShownTime(now))).Length() / kFighterWidth);
        }
        benchmark::DoNotOptimize(trail.data());
    }
    state.counters["trail_p50_widths"] = Percentile(trail, 0.5);
    state.counters["trail_p99_widths"] = Percentile(trail, 0.99);
    state.counters["error_p50_widths"] = Percentile(error, 0.5);
    state.counters["error_p99_widths"] = Percentile(error, 0.99);
}
BENCHMARK(BM_RemoteFighterTrail)->Unit(benchmark::kMillisecond);

// One copy placed once a frame with a full buffer of states.
void BM_PlaceACopy(benchmark::State& state) {
    RemoteMotion motion;
    double t = 0;
    for (; t < 1; t += kSendInterval) {
        motion.Push({t, OwnerAt(t), OwnerVelocity(t)}, t + 0.08);
    }
    double now = 1.08;
    for (auto _ : state) {
        benchmark::DoNotOptimize(motion.Sample(now));
        now += 1e-6;
    }
}
BENCHMARK(BM_PlaceACopy);

}  // namespace
