/*
 * Maps world positions to screen pixels and keeps the camera registered with its world's
 * RenderSystem between OnEnable and OnDisable.
 */
#include "engine/camera.h"

#include "engine/game_object.h"
#include "engine/render_system.h"
#include "engine/world.h"

namespace engine {

float Camera::PixelsPerUnit(Vec2 screenSize) const {
    // orthographicSize is half the visible height: a size of 5 on a 600-pixel-high screen gives 60
    // pixels per unit.
    return screenSize.y / (2 * orthographicSize);
}

Vec2 Camera::WorldToScreen(Vec3 world, Vec2 screenSize) const {
    Vec3 eye = GetTransform().Position();
    float scale = PixelsPerUnit(screenSize);
    return {screenSize.x / 2 + (world.x - eye.x) * scale,
            screenSize.y / 2 - (world.y - eye.y) * scale};
}

void Camera::OnEnable() {
    RenderSystem::Of(GetWorld()).Register(*this);
}

void Camera::OnDisable() {
    RenderSystem::Of(GetWorld()).Unregister(*this);
}

}  // namespace engine
