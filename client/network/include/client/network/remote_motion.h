// Where another player's fighter is shown: its streamed states are placed on the network clock
// by their send time, and the copy is shown at a time that trails the clock by the states'
// usual age on arrival plus a fixed delay, so that a state on each side of the shown time has
// normally arrived. Between two states the position is interpolated; past the newest one the
// streamed velocity carries it on for a short while, then it holds still until states come
// again.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "engine/math.h"

struct TimedState {
    // The owner's network time when the state was written.
    double sendTime = 0;
    engine::Vec3 position;
    engine::Vec3 velocity;
};

struct RemoteMotionSettings {
    // Seconds the shown time trails the network clock: two send intervals, so that one lost
    // state still leaves a pair to interpolate between.
    double interpolationDelay = 0.1;
    // Longest time past the newest state that its velocity carries the copy on.
    double maxExtrapolation = 0.25;
    // How quickly the estimate of the states' age on arrival follows a change of it: the
    // weight of each new sample, so that jitter averages out.
    double ageSmoothing = 0.05;
    // States kept; older ones are dropped.
    std::size_t capacity = 16;
};

class RemoteMotion {
public:
    explicit RemoteMotion(RemoteMotionSettings settings = {});

    // A state that arrived at network time `arrival`. One older than (or as old as) the newest
    // one already kept arrived out of order and is dropped; false then.
    bool Push(const TimedState& state, double arrival);
    // Where the copy is shown at network time `now`; none before the first state. The shown
    // time never goes back, even when the estimated age of the states grows (late frames), so
    // the copy never steps backwards along its path.
    std::optional<engine::Vec3> Sample(double now);
    // The send time shown at network time `now`, as the estimated age makes it.
    double ShownTime(double now) const;
    // The shown time is past the newest state by more than the extrapolation allows: the copy
    // holds still.
    bool Stalled(double now) const;
    // The states' age on arrival, as estimated.
    double ArrivalAge() const { return arrivalAge; }
    bool Empty() const { return states.empty(); }
    std::size_t Size() const { return states.size(); }
    const RemoteMotionSettings& Settings() const { return settings; }

private:
    RemoteMotionSettings settings;
    std::deque<TimedState> states;
    double arrivalAge = 0;
    double lastShown = 0;
};
