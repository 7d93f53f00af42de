// Where another player's copy is shown, on a deterministic clock: an owner streaming 20 states a
// second as it moves, states arriving late by a varying amount, lost, out of order, or no more.
#include "client/network/remote_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double kSendInterval = 0.05;
constexpr double kFrame = 1.0 / 60;

// An owner flying along x at `speed` units a second from the origin.
struct Flight {
    float speed = 12;
    engine::Vec3 At(double t) const { return {speed * static_cast<float>(t), 1, 0}; }
    TimedState State(double t) const { return {t, At(t), {speed, 0, 0}}; }
};

// The network: each state's extra delay on top of the base latency, cycling; a negative one
// loses the state.
struct Link {
    double latency = 0.06;
    std::vector<double> jitter{0};
};

struct Arrival {
    double at;
    TimedState state;
};

std::vector<Arrival> Stream(const Flight& owner, const Link& link, double until) {
    std::vector<Arrival> arrivals;
    int n = 0;
    for (double t = 0; t <= until; t += kSendInterval, ++n) {
        const double extra = link.jitter[static_cast<size_t>(n) % link.jitter.size()];
        if (extra < 0) continue;
        arrivals.push_back({t + link.latency + extra, owner.State(t)});
    }
    std::stable_sort(arrivals.begin(), arrivals.end(),
                     [](const Arrival& a, const Arrival& b) { return a.at < b.at; });
    return arrivals;
}

// Frames from 0 to `until`: each frame delivers what has arrived, then samples the copy.
struct Played {
    std::vector<double> times;
    std::vector<engine::Vec3> shown;
};

Played Play(RemoteMotion& motion, const std::vector<Arrival>& arrivals, double until) {
    Played run;
    size_t next = 0;
    for (double now = 0; now <= until; now += kFrame) {
        while (next < arrivals.size() && arrivals[next].at <= now) {
            motion.Push(arrivals[next].state, arrivals[next].at);
            ++next;
        }
        if (auto at = motion.Sample(now)) {
            run.times.push_back(now);
            run.shown.push_back(*at);
        }
    }
    return run;
}

TEST(RemoteMotion, AFastFighterIsFollowedAtAConstantDelayThroughJitterAndLoss) {
    const Flight owner;
    struct Case {
        const char* name;
        Link link;
    };
    const std::vector<Case> cases = {
        {"steady", {0.06, {0}}},
        {"jitter of 40 ms", {0.06, {0, 0.04, 0.01, 0.03, 0.0, 0.02}}},
        {"one state in three lost", {0.06, {0, 0, -1}}},
        {"reordered by jitter", {0.06, {0.045, 0, 0.03, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteMotion motion;
        Played run = Play(motion, Stream(owner, c.link, 4), 4);
        ASSERT_GT(run.shown.size(), 100u);
        // Once settled, the copy stands where its owner stood a fixed time ago: no growing
        // lag however fast it flies, and the streamed path is straight, so no wobble either.
        const double trail = run.times.back() - run.shown.back().x / owner.speed;
        EXPECT_LT(trail, 0.25);
        for (size_t i = run.shown.size() / 2; i < run.shown.size(); ++i) {
            const double behind = run.times[i] - run.shown[i].x / owner.speed;
            EXPECT_NEAR(behind, trail, 0.03) << "frame " << i;
            EXPECT_FLOAT_EQ(run.shown[i].y, 1);
        }
        // Smooth: no frame steps backwards or jumps far ahead of the owner's own speed.
        for (size_t i = 1; i < run.shown.size(); ++i) {
            const float step = run.shown[i].x - run.shown[i - 1].x;
            EXPECT_GE(step, 0) << "frame " << i;
            EXPECT_LE(step, owner.speed * kFrame * 2.5) << "frame " << i;
        }
    }
}

TEST(RemoteMotion, WhenStatesStopTheCopyCarriesOnBrieflyThenHoldsStill) {
    const Flight owner;
    RemoteMotion motion;
    std::vector<Arrival> arrivals = Stream(owner, Link{}, 1);
    Play(motion, arrivals, 1.2);
    const TimedState& last = arrivals.back().state;
    const double lastArrival = arrivals.back().at;
    // Shown times past the newest state: the streamed velocity, up to the allowed time.
    const double shownAtLast = motion.ShownTime(lastArrival);
    EXPECT_LT(shownAtLast, last.sendTime);
    const double limit = motion.Settings().maxExtrapolation;
    const double pastLast = last.sendTime + limit / 2;
    auto halfway = motion.Sample(pastLast - shownAtLast + lastArrival);
    ASSERT_TRUE(halfway);
    EXPECT_NEAR(halfway->x, owner.At(last.sendTime + limit / 2).x, 1e-3);
    EXPECT_FALSE(motion.Stalled(pastLast - shownAtLast + lastArrival));

    const double later = lastArrival + 5;
    EXPECT_TRUE(motion.Stalled(later));
    auto held = motion.Sample(later);
    ASSERT_TRUE(held);
    EXPECT_NEAR(held->x, owner.At(last.sendTime + limit).x, 1e-3);
    EXPECT_EQ(motion.Sample(later + 10)->x, held->x);
}

TEST(RemoteMotion, TheFirstStateIsShownAtOnceAndOldStatesAreDropped) {
    RemoteMotion motion;
    EXPECT_FALSE(motion.Sample(0));
    EXPECT_TRUE(motion.Push({1.0, {3, 4, 0}, {}}, 1.05));
    EXPECT_EQ(*motion.Sample(1.05), (engine::Vec3{3, 4, 0}));
    EXPECT_FALSE(motion.Push({1.0, {9, 9, 0}, {}}, 1.06));
    EXPECT_FALSE(motion.Push({0.9, {9, 9, 0}, {}}, 1.07));
    EXPECT_EQ(motion.Size(), 1u);
    for (int i = 1; i <= 40; ++i) {
        motion.Push({1.0 + i * kSendInterval, {3, 4, 0}, {}}, 1.05 + i * kSendInterval);
    }
    EXPECT_EQ(motion.Size(), motion.Settings().capacity);
}

TEST(RemoteMotion, AStateAtRestKeepsTheCopyStill) {
    RemoteMotion motion;
    for (int i = 0; i < 10; ++i) {
        motion.Push({i * kSendInterval, {2, 0, 0}, {}}, i * kSendInterval + 0.05);
    }
    for (double now = 0.1; now < 3; now += kFrame) {
        EXPECT_EQ(*motion.Sample(now), (engine::Vec3{2, 0, 0}));
    }
}

}  // namespace
