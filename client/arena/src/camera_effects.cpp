/*
 * Zooms the camera over time with one routine; starting a new zoom stops the running one, so two
 * never write the size together.
 */
#include "client/arena/camera_effects.h"

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/world.h"

void CameraEffects::ChangeSpeed(float startSize, float endSize, float duration) {
    engine::RoutineScheduler& routines = GetWorld().Routines();
    routines.Stop(zoom_);
    zoom_ = routines.Start(Zoom(startSize, endSize, duration), this);
}

bool CameraEffects::Zooming() const {
    return GetWorld().Routines().IsRunning(zoom_);
}

engine::Routine CameraEffects::Zoom(float startSize, float endSize, float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        finalValue = engine::Lerp(startSize, endSize, elapsed / duration);
        elapsed += GetWorld().Time().DeltaTime();
        if (cameraParam) cameraParam->orthographicSize = finalValue;
        co_await engine::NextFrame{};
    }
    // Sets the exact end, which the loop stops short of. A duration of 0 skips the loop, and its
    // division, and lands here at once.
    finalValue = endSize;
    if (cameraParam) cameraParam->orthographicSize = finalValue;
}
