#include "engine/camera.h"

#include "engine/game_object.h"
#include "engine/render_system.h"
#include "engine/world.h"

namespace engine {

Camera* Camera::Main(World& world) {
    Camera* best = nullptr;
    for (Camera* c : RenderSystem::Of(world).Cameras()) {
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

float Camera::PixelsPerUnit(Vec2 screenSize) const {
    return screenSize.y / (2 * orthographicSize);
}

Vec2 Camera::WorldToScreen(Vec3 world, Vec2 screenSize) const {
    Vec3 eye = GetTransform().Position();
    float scale = PixelsPerUnit(screenSize);
    return {screenSize.x / 2 + (world.x - eye.x) * scale,
            screenSize.y / 2 - (world.y - eye.y) * scale};
}

Vec3 Camera::ScreenToWorld(Vec2 screen, Vec2 screenSize) const {
    Vec3 eye = GetTransform().Position();
    float scale = PixelsPerUnit(screenSize);
    return {eye.x + (screen.x - screenSize.x / 2) / scale,
            eye.y - (screen.y - screenSize.y / 2) / scale, 0};
}

void Camera::OnEnable() {
    RenderSystem::Of(GetWorld()).Register(*this);
}

void Camera::OnDisable() {
    RenderSystem::Of(GetWorld()).Unregister(*this);
}

}  // namespace engine
