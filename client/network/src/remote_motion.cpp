/*
 * Turns states that arrive at uneven times into a steady position for the moment asked for. Push
 * keeps the states in order of send time and tracks a smoothed delivery age. Sample goes back from
 * now by that age and the interpolation delay, then blends the two states around that time or runs
 * on from the newest one for a limited while.
 */
#include "client/network/remote_motion.h"

#include <algorithm>

RemoteMotion::RemoteMotion(RemoteMotionSettings settings) : settings(settings) {}

bool RemoteMotion::Push(const TimedState& state, double arrival) {
    // Refusing late and repeated states keeps send times strictly rising, so span in Sample is
    // never zero.
    if (!states.empty() && state.sendTime <= states.back().sendTime) return false;
    const double age = arrival - state.sendTime;
    // Moves only part of the way to the new age: with a smoothing of 0.1, an age of 0.10 s
    // followed by 0.20 s gives 0.11 s.
    arrivalAge = states.empty() ? age : arrivalAge + settings.ageSmoothing * (age - arrivalAge);
    states.push_back(state);
    while (states.size() > settings.capacity) {
        states.pop_front();
    }
    return true;
}

double RemoteMotion::ShownTime(double now) const {
    return now - arrivalAge - settings.interpolationDelay;
}

std::optional<engine::Vec3> RemoteMotion::Sample(double now) {
    if (states.empty()) return std::nullopt;
    // A rise in arrivalAge could set the shown time back; the maximum keeps the copy from moving
    // backwards along its path.
    const double shown = std::max(ShownTime(now), lastShown);
    lastShown = shown;
    if (shown <= states.front().sendTime) return states.front().position;
    auto after = std::find_if(states.begin(), states.end(),
                              [shown](const TimedState& s) { return s.sendTime >= shown; });
    if (after == states.end()) {
        const TimedState& newest = states.back();
        const double ahead = std::min(shown - newest.sendTime, settings.maxExtrapolation);
        return newest.position + newest.velocity * static_cast<float>(ahead);
    }
    // A state before this one exists, because the early return above has ruled out times up to the
    // first state.
    const TimedState& before = *(after - 1);
    const double span = after->sendTime - before.sendTime;
    // With states sent at 1.00 and 1.05, a shown time of 1.02 gives 0.4.
    const auto t = static_cast<float>((shown - before.sendTime) / span);
    return before.position + (after->position - before.position) * t;
}

bool RemoteMotion::Stalled(double now) const {
    return !states.empty() && ShownTime(now) - states.back().sendTime > settings.maxExtrapolation;
}
