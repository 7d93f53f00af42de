// Clock values of the current frame, in seconds.
#pragma once

#include <cstdint>

namespace engine {

class FrameTime {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    // Inside FixedUpdate this is the fixed step, elsewhere the last frame's duration.
    float DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    // Frame time accumulated since the world started.
    double Time() const { return time_; }
    int64_t FrameCount() const { return frameCount_; }

private:
    friend class World;
    float deltaTime_ = 0;
    double time_ = 0;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
