// One pending timed step kept in its owner instead of a routine of the scheduler (a
// technique's destroy timer, an effect's hide timer, a launch delay): starting it again
// replaces it and cancelling drops it, so a pooled object's step from a previous use never acts
// on the next one, and arming it allocates nothing.
#pragma once

#include <cstdint>

#include "engine/frame_time.h"

class TimedStep {
public:
    // Due `seconds` from now, at the earliest in the next frame, as a routine's wait would be.
    void Start(const engine::FrameTime& time, float seconds) {
        dueAt_ = time.Time() + seconds;
        firstFrame_ = time.FrameCount() + 1;
        running_ = true;
    }
    void Cancel() { running_ = false; }
    bool Running() const { return running_; }
    // True once, in the first frame at or past the deadline; the timer is then idle.
    bool Expire(const engine::FrameTime& time) {
        if (!running_ || time.FrameCount() < firstFrame_ || time.Time() < dueAt_) return false;
        running_ = false;
        return true;
    }

private:
    double dueAt_ = 0;
    int64_t firstFrame_ = 0;
    bool running_ = false;
};
