// The 2D physics world of a World: gravity, the layer collision table, queries, and the
// step that runs in every fixed step of the frame loop, followed by the contact callbacks
// (trigger enter, stay once per step for each persisting pair, exit; collision enter).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"

namespace engine {

class Collider;
class World;

constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr int kLayerCount = 32;

constexpr uint32_t LayerBit(int layer) {
    return 1u << layer;
}

enum class LayerCollision { Collide, Ignore };
enum class QueryTriggers { Include, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;  // world units from the origin; 0 when the origin lies inside
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    PhysicsWorld(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    static PhysicsWorld& Of(World& world);

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);  // units per second squared; default (0, -9.81)

    // The layer collision table: whether objects of two layers meet, solid or trigger.
    void SetLayerCollision(int layerA, int layerB, LayerCollision mode);
    bool LayersCollide(int layerA, int layerB) const;
    // The layers that meet objects of this layer, as a mask.
    uint32_t CollisionMask(int layer) const { return masks_[static_cast<size_t>(layer)]; }

    // The nearest collider on the masked layers along the ray; one containing the origin
    // is hit at distance 0.
    std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                      uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Include) const;
    // A collider on the masked layers overlapping the circle, or null.
    Collider* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers,
                            QueryTriggers triggers = QueryTriggers::Include) const;
    std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius,
                                            uint32_t layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Include) const;

    // One step of the simulation and its callbacks; the frame loop calls it every fixed
    // step, benchmarks and tools may call it directly.
    void Step(float seconds);

    struct Impl;
    Impl& GetImpl() { return *impl_; }

private:
    World& world_;
    std::unique_ptr<Impl> impl_;
    std::array<uint32_t, kLayerCount> masks_;
    int hook_ = 0;
};

}  // namespace engine
