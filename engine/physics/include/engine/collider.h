// The base of the 2D colliders: solid or trigger, on its object's physics layer, moving
// with the nearest Rigidbody2D on the object or a parent, or fixed in place without one.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

enum class ColliderMode { Solid, Trigger };

// A collider's shape in its object's space, before the transform's scale.
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 size;         // a box's width and height
    float radius = 0;  // a circle's radius
};

struct Bounds2D {
    Vec2 min;
    Vec2 max;
};

class Collider : public Component {
public:
    bool IsTrigger() const { return mode_ == ColliderMode::Trigger; }
    void SetMode(ColliderMode mode);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float Friction() const { return friction_; }
    void SetFriction(float friction);

    Rigidbody2D* AttachedRigidbody() const;
    // World-space box around the shape; empty at the transform's position while disabled.
    Bounds2D Bounds() const;

    // Physics internals.
    uint64_t Id() const { return id_; }
    b2Fixture* Fixture() const { return fixture_; }
    // Re-creates the fixture after a change of shape, mode or attachment.
    void Rebuild();
    // Drops the fixture (the body it sits on is going away).
    void DetachFixture();
    // Before a step: follows moves of a body-less collider, changes of scale or mirroring
    // (which rebuild the shape), and changes of the object's layer.
    void SyncPlacement();

protected:
    Collider();
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Placement {
        Vec2 center;  // in the body's space
        Vec2 scale;
        bool Near(const Placement& o) const;
    };
    Placement ComputePlacement() const;
    void DestroyFixture();

    uint64_t id_;
    ColliderMode mode_ = ColliderMode::Solid;
    Vec2 offset_;
    float friction_ = 0.4f;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // a static body when no Rigidbody2D carries this
    Vec3 syncedPosition_;
    Placement built_;
    int filteredLayer_ = 0;
    bool live_ = false;  // enabled in an active object
};

}  // namespace engine
