#include "bot_footing.h"

#include "client/techniques/object_tags.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/physics_world.h"

namespace {

// Deeper than any map: a ray this long that meets nothing fell out of the world.
constexpr float kFallDepth = 100;
// The landing is looked for in steps this far apart, and must be this wide to stand on.
constexpr float kLandingStep = 0.25f;
constexpr float kLandingWidth = 0.4f;

}  // namespace

Footing FootingBelow(engine::World& world, engine::Vec2 point) {
    const uint32_t mask =
        engine::LayerBit(PhysicsLayers::kGround) | engine::LayerBit(PhysicsLayers::kLethalZone);
    auto hit = engine::PhysicsWorld::Of(world).Raycast(point, {0, -1}, kFallDepth, mask,
                                                       engine::QueryTriggers::Ignore);
    if (!hit || !hit->collider) return Footing::Deadly;
    return hit->collider->GetGameObject().Layer() == PhysicsLayers::kGround ? Footing::Solid
                                                                            : Footing::Deadly;
}

std::optional<float> LandingAcross(engine::World& world, engine::Vec2 from, int direction,
                                   float headroom, float range) {
    const float y = from.y + headroom;
    const float step = kLandingStep * static_cast<float>(direction);
    for (float travelled = kLandingStep; travelled <= range; travelled += kLandingStep) {
        float x = from.x + step * (travelled / kLandingStep);
        if (FootingBelow(world, {x, y}) != Footing::Solid) continue;
        float beyond = x + kLandingWidth * static_cast<float>(direction);
        if (FootingBelow(world, {beyond, y}) == Footing::Solid) return beyond;
    }
    return std::nullopt;
}
