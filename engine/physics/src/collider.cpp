/*
 * Gives an enabled collider its Box2D fixture and keeps that fixture in line with the object's
 * transform, scale and layer. The fixture sits on the nearest rigid body up the hierarchy that has
 * a Box2D body, or else on a static body the collider owns. Changes of shape, mode or placement
 * end in Rebuild, which replaces the fixture. SyncPlacement looks for such changes before each
 * physics step.
 */
#include "engine/collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "physics_impl.h"

namespace engine {
namespace {

// Worlds on other threads make colliders too; ids stay unique and rise in each world.
std::atomic<uint64_t> gNextColliderId = 1;
constexpr float kPlacementTolerance = 1e-4f;
constexpr float kMinExtent = 1e-3f;  // Box2D rejects degenerate shapes

}  // namespace

// An absolute tolerance per axis: a drift of 0.00005 keeps the fixture, a shift of 0.001 rebuilds
// it.
bool Collider::Placement::Near(const Placement& o) const {
    return std::abs(center.x - o.center.x) < kPlacementTolerance &&
           std::abs(center.y - o.center.y) < kPlacementTolerance &&
           std::abs(scale.x - o.scale.x) < kPlacementTolerance &&
           std::abs(scale.y - o.scale.y) < kPlacementTolerance;
}

Collider::Collider() : id_(gNextColliderId++) {}

void Collider::SetMode(ColliderMode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    Rebuild();
}

void Collider::SetOffset(Vec2 offset) {
    offset_ = offset;
    Rebuild();
}

// Friction can be set on the live fixture, so its contacts survive, unlike in a rebuild.
void Collider::SetFriction(float friction) {
    friction_ = friction;
    if (fixture_) fixture_->SetFriction(friction);
}

Rigidbody2D* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        // A disabled rigid body has no Box2D body and is passed over, so the search may end at one
        // further up.
        if (auto* body = t->GetGameObject().GetComponent<Rigidbody2D>(); body && body->Body()) {
            return body;
        }
    }
    return nullptr;
}

Bounds2D Collider::Bounds() const {
    // Without a fixture the bounds shrink to a point at the object's position.
    if (!fixture_) {
        Vec2 p = GetTransform().Position().XY();
        return {p, p};
    }
    b2AABB box;
    fixture_->GetShape()->ComputeAABB(&box, fixture_->GetBody()->GetTransform(), 0);
    return {FromB2(box.lowerBound), FromB2(box.upperBound)};
}

Collider::Placement Collider::ComputePlacement() const {
    const Transform& own = GetTransform();
    Vec3 lossy = own.LossyScale();
    Vec2 scale{std::abs(lossy.x), std::abs(lossy.y)};
    Vec2 world = own.TransformPoint({offset_.x, offset_.y, 0}).XY();
    Vec2 origin = own.Position().XY();
    float angle = DegreesToRadians(own.EulerAngles().z);
    if (Rigidbody2D* body = AttachedRigidbody()) {
        origin = body->GetTransform().Position().XY();
        angle = body->Body()->GetAngle();
    }
    // World offset turned back into the body's frame: with the body at (2, 0) turned 90 degrees, a
    // center at (2, 3) gives (0, 3), then (3, 0).
    return {(world - origin).Rotated(-angle), scale};
}

void Collider::OnEnable() {
    live_ = true;
    PhysicsWorld::Of(GetWorld()).GetImpl().colliders.push_back(this);
    Rebuild();
}

void Collider::OnDisable() {
    // Cleared first, so that a Rebuild called from the exit handlers below creates nothing.
    live_ = false;
    auto& impl = PhysicsWorld::Of(GetWorld()).GetImpl();
    std::erase(impl.colliders, this);
    DestroyFixture();
    impl.triggers.Remove(*this, GetWorld());
}

void Collider::DestroyFixture() {
    // The fixture goes before its body: destroying the body first would free it and leave this
    // pointer dangling.
    if (fixture_) fixture_->GetBody()->DestroyFixture(fixture_);
    fixture_ = nullptr;
    if (ownBody_) ownBody_->GetWorld()->DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

// For a rigid body about to destroy its Box2D body, which frees the fixture too; forgetting it
// here prevents a second destroy.
void Collider::DetachFixture() {
    fixture_ = nullptr;
}

// Replaces the fixture, and the own body if there is one. Trigger pairs outlive this because they
// are keyed by collider id, not by fixture.
void Collider::Rebuild() {
    if (!live_) return;
    DestroyFixture();
    b2Body* body = nullptr;
    if (Rigidbody2D* rb = AttachedRigidbody()) {
        body = rb->Body();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vec3 p = GetTransform().Position();
        def.position.Set(p.x, p.y);
        def.angle = DegreesToRadians(GetTransform().EulerAngles().z);
        ownBody_ = PhysicsWorld::Of(GetWorld()).GetImpl().world.CreateBody(&def);
        syncedPosition_ = p;
        body = ownBody_;
    }
    built_ = ComputePlacement();
    ColliderShape shape = Shape();
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (shape.kind == ColliderShape::Kind::Box) {
        // Box2D takes half extents: size 2 at scale 1.5 gives 1.5, and size 0 becomes 0.001.
        float hx = std::max(shape.size.x * built_.scale.x * 0.5f, kMinExtent);
        float hy = std::max(shape.size.y * built_.scale.y * 0.5f, kMinExtent);
        box.SetAsBox(hx, hy, ToB2(built_.center), 0);
        def.shape = &box;
    } else {
        // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
        // gives 1.5.
        circle.m_radius =
            std::max(shape.radius * std::max(built_.scale.x, built_.scale.y), kMinExtent);
        circle.m_p = ToB2(built_.center);
        def.shape = &circle;
    }
    def.isSensor = IsTrigger();
    def.friction = friction_;
    def.density = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    filteredLayer_ = GetGameObject().Layer();
    fixture_ = body->CreateFixture(&def);
}

void Collider::SyncPlacement() {
    if (!fixture_) return;
    if (ownBody_) {
        Vec3 p = GetTransform().Position();
        if (!(p == syncedPosition_)) {
            ownBody_->SetTransform({p.x, p.y}, DegreesToRadians(GetTransform().EulerAngles().z));
            syncedPosition_ = p;
        }
    }
    // Scale, offset or a move relative to the body changes the shape itself, which needs a new
    // fixture.
    if (!ComputePlacement().Near(built_)) {
        Rebuild();
        return;
    }
    if (filteredLayer_ != GetGameObject().Layer()) {
        filteredLayer_ = GetGameObject().Layer();
        // Box2D keeps earlier filter results for existing contacts until told to ask again.
        fixture_->Refilter();
    }
}

}  // namespace engine
