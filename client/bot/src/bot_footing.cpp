#include "client/bot/bot_footing.h"

#include <cmath>

#include "client/techniques/object_tags.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/physics_world.h"

namespace {

// Deeper than any map: a ray this long that meets nothing fell out of the world.
constexpr float kFallDepth = 100;
// Points are looked at this far apart; a landing must be this wide to stand on, and a way
// up or down is taken this far past where it opens.
constexpr float kStep = 0.25f;
constexpr float kLandingWidth = 0.4f;
constexpr float kClearance = 0.3f;

constexpr uint32_t kGroundMask = engine::LayerBit(PhysicsLayers::kGround);

// The first point within range on the preferred side where `found` holds, else on the other;
// with no preference (0) the nearer. `blocked` ends the look to that side.
template <class Found, class Blocked>
std::optional<float> FirstEitherSide(engine::Vec2 from, float range, int prefer, Found found,
                                     Blocked blocked) {
    std::optional<float> best;
    for (int direction : {prefer < 0 ? 1 : -1, prefer < 0 ? -1 : 1}) {
        for (float travelled = kStep; travelled <= range; travelled += kStep) {
            float x = from.x + travelled * static_cast<float>(direction);
            if (blocked(x)) break;
            if (!found(x)) continue;
            float past = x + kClearance * static_cast<float>(direction);
            if (!best || direction == prefer ||
                (prefer == 0 && std::abs(past - from.x) < std::abs(*best - from.x))) {
                best = past;
            }
            break;
        }
    }
    return best;
}

}  // namespace

Footing FootingBelow(engine::World& world, engine::Vec2 point) {
    const uint32_t mask = kGroundMask | engine::LayerBit(PhysicsLayers::kLethalZone);
    auto hit = engine::PhysicsWorld::Of(world).Raycast(point, {0, -1}, kFallDepth, mask,
                                                       engine::QueryTriggers::Ignore);
    if (!hit || !hit->collider ||
        hit->collider->GetGameObject().Layer() != PhysicsLayers::kGround) {
        return {};
    }
    return {.deadly = false, .top = hit->point.y};
}

std::optional<Landing> LandingAcross(engine::World& world, engine::Vec2 from, int direction,
                                     float headroom, float range) {
    const float y = from.y + headroom;
    for (float travelled = kStep; travelled <= range; travelled += kStep) {
        float x = from.x + travelled * static_cast<float>(direction);
        Footing here = FootingBelow(world, {x, y});
        if (here.deadly) continue;
        float beyond = x + kLandingWidth * static_cast<float>(direction);
        Footing there = FootingBelow(world, {beyond, y});
        if (!there.deadly) return Landing{.x = beyond, .top = there.top};
    }
    return std::nullopt;
}

std::optional<float> StepDown(engine::World& world, engine::Vec2 from, float drop, float range,
                              int prefer) {
    Footing start = FootingBelow(world, from);
    if (start.deadly) return std::nullopt;
    return FirstEitherSide(
        from, range, prefer,
        [&](float x) {
            return FootingBelow(world, {x, from.y}).top < start.top - drop;
        },
        [&](float x) {
            return FootingBelow(world, {x, from.y}).deadly;
        });
}

std::optional<float> OpenSky(engine::World& world, engine::Vec2 from, float height, float range) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    auto open = [&](float x) {
        return !physics.Raycast({x, from.y}, {0, 1}, height, kGroundMask,
                                engine::QueryTriggers::Ignore);
    };
    if (open(from.x)) return from.x;
    return FirstEitherSide(from, range, 0, open, [&](float x) {
        return FootingBelow(world, {x, from.y}).deadly;
    });
}

bool ClearLine(engine::World& world, engine::Vec2 from, engine::Vec2 to) {
    engine::Vec2 way = to - from;
    float length = std::hypot(way.x, way.y);
    if (length <= 0) return true;
    return !engine::PhysicsWorld::Of(world).Raycast(from, {way.x / length, way.y / length}, length,
                                                    kGroundMask, engine::QueryTriggers::Ignore);
}
