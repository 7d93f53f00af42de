// The Box2D side of a physics world; only the physics sources include this.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/collision.h"
#include "engine/handle.h"
#include "engine/physics_world.h"
#include "trigger_tracker.h"

namespace engine {

class Rigidbody2D;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
inline Collider* ColliderOf(b2Fixture* fixture) {
    // Box2D keeps a fixture's user data as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}
// Replaces found with the fixtures whose boxes touch the box.
void FindFixtures(const b2World& world, const b2AABB& box, std::vector<b2Fixture*>& found);

struct PhysicsWorld::Impl : b2ContactFilter, b2ContactListener {
    explicit Impl(PhysicsWorld& owner) : owner(owner) {
        world.SetContactFilter(this);
        world.SetContactListener(this);
    }

    // Triggers are found by the tracker, whatever the body kinds; Box2D only meets
    // solids, and only where the layer table lets them.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;

    void DispatchCollisions(World& world);

    struct PendingCollision {
        Handle<Collider> a;
        Handle<Collider> b;
        Vec2 point;
        Vec2 normal;  // from a towards b
        Vec2 velocityA;
        Vec2 velocityB;
    };

    PhysicsWorld& owner;
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<Rigidbody2D*> bodies;  // enabled ones
    std::vector<Collider*> colliders;  // enabled ones
    std::vector<PendingCollision> collisions;
    TriggerTracker triggers;
};

}  // namespace engine
