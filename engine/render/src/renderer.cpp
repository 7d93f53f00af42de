/*
 * Registers a renderer with its world's RenderSystem while it is enabled, and numbers it at
 * construction to settle ties in drawing order.
 */
#include "engine/renderer.h"

#include <atomic>

#include "engine/camera.h"
#include "engine/render_system.h"
#include "engine/world.h"

namespace engine {
namespace {

// Shared by the worlds of every thread.
std::atomic<uint64_t> gNextSequence = 1;

}  // namespace

Vec2 DrawContext::ToScreen(Vec3 world) const {
    return camera.WorldToScreen(world, screenSize);
}

// The atomic increment gives renderers built on different threads different numbers.
Renderer::Renderer() : sequence_(gNextSequence++) {}

void Renderer::OnEnable() {
    RenderSystem::Of(GetWorld()).Register(*this);
}

void Renderer::OnDisable() {
    RenderSystem::Of(GetWorld()).Unregister(*this);
}

}  // namespace engine
