// The arena camera's zoom: a timed change of its orthographic size, the defeat's close-up.
#pragma once

#include "engine/component.h"
#include "engine/routines.h"

namespace engine {
class Camera;
}

class CameraEffects : public engine::Component {
public:
    static constexpr float kDeathZoomSeconds = 0.5f;

    // From startSize to endSize over `duration` seconds of frame time, a step each frame; a
    // zoom already running gives way to the new one.
    void ChangeSpeed(float startSize, float endSize, float duration);
    bool Zooming() const;

    // Orthographic sizes before and after the defeat's zoom.
    float defaultSize = 2.5f;
    float toSize = 1.5f;
    // The size being applied.
    float finalValue = 0;
    engine::Camera* cameraParam = nullptr;

private:
    engine::Routine Zoom(float startSize, float endSize, float duration);

    engine::RoutineId zoom_ = 0;
};
