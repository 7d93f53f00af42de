// Trigger pairs found by our own overlap test each step, so that every body kind meets
// (Box2D makes no contact between two kinematic bodies), in a stable order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/handle.h"

class b2Fixture;
class b2World;

namespace engine {

class Collider;
class PhysicsWorld;
class World;

enum class TriggerEvent { Enter, Stay, Exit };

class TriggerTracker {
public:
    // Finds this step's overlapping pairs and dispatches enter, stay and exit.
    void Update(const b2World& b2, const std::vector<Collider*>& colliders,
                const PhysicsWorld& physics, World& world);
    // The collider leaves the simulation: its partners get their exit now.
    void Remove(Collider& collider, World& world);

private:
    struct Pair {
        uint64_t a = 0;  // the smaller collider id
        uint64_t b = 0;
        Handle<Collider> first;
        Handle<Collider> second;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool SameAs(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct PendingEvent {
        TriggerEvent event;
        Pair pair;
    };

    bool Contains(const Pair& pair) const;

    std::vector<Pair> pairs_;  // sorted
    std::vector<Pair> fresh_;
    std::vector<PendingEvent> events_;
    std::vector<b2Fixture*> found_;  // one trigger's candidates, kept for its capacity
    std::vector<Pair> gone_;         // a leaving collider's pairs, kept for its capacity
};

// Sends a trigger event to the collider's object, and to its body's object when that is
// another one.
void DispatchTriggerEvent(World& world, Collider& receiver, Collider& other, TriggerEvent event);

}  // namespace engine
