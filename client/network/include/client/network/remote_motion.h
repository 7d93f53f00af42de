// Where another player's fighter is shown: its streamed states placed on the network clock,
// shown a fixed delay behind it so that a state on each side of the shown time has normally
// arrived. Between two states the position is interpolated; past the newest one the streamed
// velocity carries it on for a short while, then it holds still until states come again.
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
    // States kept; older ones are dropped.
    std::size_t capacity = 16;
};

class RemoteMotion {
public:
    explicit RemoteMotion(RemoteMotionSettings settings = {});

    // A state older than (or as old as) the newest one already kept arrived out of order and is
    // dropped; false then.
    bool Push(const TimedState& state);
    // Where the copy is shown at network time `now`; none before the first state.
    std::optional<engine::Vec3> Sample(double now) const;
    // The shown time is past the newest state by more than the extrapolation allows.
    bool Stalled(double now) const;
    bool Empty() const { return states.empty(); }
    std::size_t Size() const { return states.size(); }
    const RemoteMotionSettings& Settings() const { return settings; }

private:
    RemoteMotionSettings settings;
    std::deque<TimedState> states;
};
