/*
 * Ties a Box2D body to the object while the component is enabled, and keeps the settings while it
 * is not. The stored fields are the source when a body is created; setters write both the field
 * and the live body. Around each step, SyncFromTransform carries outside moves into the body and
 * SyncToTransform brings the result back. The synced position and angle tell the two apart.
 * Enabling and disabling also hand the affected colliders to their new body.
 */
#include "engine/rigidbody.h"

#include <cmath>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "physics_impl.h"

namespace engine {
namespace {

constexpr float kTeleportTolerance = 1e-5f;

b2BodyType ToB2(BodyType type) {
    return type == BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody;
}

// Ignores z, which the 2D simulation does not know.
bool Moved(Vec3 a, Vec3 b) {
    return std::abs(a.x - b.x) > kTeleportTolerance || std::abs(a.y - b.y) > kTeleportTolerance;
}

}  // namespace

void Rigidbody2D::SetBodyType(BodyType type, VelocityOnSwitch velocity) {
    type_ = type;
    // Cleared in the field too, so a body created later also starts at rest.
    if (velocity == VelocityOnSwitch::Zero) velocity_ = {};
    if (!body_) return;
    body_->SetType(ToB2(type));
    body_->SetAwake(true);
    if (velocity == VelocityOnSwitch::Zero) {
        body_->SetLinearVelocity({0, 0});
        body_->SetAngularVelocity(0);
    }
}

Vec2 Rigidbody2D::Velocity() const {
    // The field goes stale while a body exists, because the simulation changes the body's own
    // velocity.
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(engine::ToB2(velocity));
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (body_) body_->SetFixedRotation(fixed);
}

float Rigidbody2D::Mass() const {
    return body_ ? body_->GetMass() : 0;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    // Without a dynamic body the push is dropped, not kept for later.
    if (!body_ || type_ != BodyType::Dynamic) return;
    if (mode == ForceMode::Force) {
        body_->ApplyForceToCenter(engine::ToB2(force), true);
    } else {
        // An impulse changes the velocity at once, by impulse over mass: 6 on a mass of 2 adds 3.
        // A force acts over the next step instead.
        body_->ApplyLinearImpulseToCenter(engine::ToB2(force), true);
    }
}

Vec2 Rigidbody2D::Position() const {
    return body_ ? FromB2(body_->GetPosition()) : GetTransform().Position().XY();
}

void Rigidbody2D::SetPosition(Vec2 position) {
    Vec3 p = GetTransform().Position();
    GetTransform().SetPosition({position.x, position.y, p.z});
    // Pushed at once, so queries made before the next step already find the body in its new place.
    // The velocity is kept.
    SyncFromTransform();
}

void Rigidbody2D::SyncFromTransform() {
    if (!body_) return;
    Vec3 p = GetTransform().Position();
    float angle = GetTransform().EulerAngles().z;
    // Nobody moved the object since the last sync, so the body keeps its exact simulated state. A
    // shift of 0.000005 is ignored, one of 0.01 teleports the body.
    if (!Moved(p, syncedPosition_) && angle == syncedAngle_) return;
    body_->SetTransform({p.x, p.y}, DegreesToRadians(angle));
    body_->SetAwake(true);
    syncedPosition_ = p;
    syncedAngle_ = angle;
}

void Rigidbody2D::SyncToTransform() {
    if (!body_) return;
    Transform& t = GetTransform();
    b2Vec2 p = body_->GetPosition();
    t.SetPosition({p.x, p.y, t.Position().z});
    if (!fixedRotation_) {
        Vec3 local = t.LocalEulerAngles();
        float parent = t.Parent() ? t.Parent()->EulerAngles().z : 0;
        // The body's angle is a world angle, so the parent's share is taken off: 90 degrees under
        // a parent at 30 gives a local 60.
        t.SetLocalEulerAngles({local.x, local.y, RadiansToDegrees(body_->GetAngle()) - parent});
    }
    // Read back from the transform rather than copied from the body: rounding on the way through
    // the parents would otherwise look like an outside move in the next step.
    syncedPosition_ = t.Position();
    syncedAngle_ = t.EulerAngles().z;
}

void Rigidbody2D::OnEnable() {
    auto& impl = PhysicsWorld::Of(GetWorld()).GetImpl();
    b2BodyDef def;
    def.type = ToB2(type_);
    Vec3 p = GetTransform().Position();
    def.position.Set(p.x, p.y);
    def.angle = DegreesToRadians(GetTransform().EulerAngles().z);
    def.linearVelocity = engine::ToB2(velocity_);
    def.gravityScale = gravityScale_;
    def.linearDamping = linearDrag_;
    def.fixedRotation = fixedRotation_;
    // Fighters and technique objects must never miss a contact by sleeping.
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = impl.world.CreateBody(&def);
    syncedPosition_ = p;
    syncedAngle_ = GetTransform().EulerAngles().z;
    impl.bodies.push_back(this);
    // Must follow the creation of body_, since AttachedRigidbody skips a rigid body without one.
    ReattachColliders();
}

void Rigidbody2D::OnDisable() {
    auto& impl = PhysicsWorld::Of(GetWorld()).GetImpl();
    // Saved while the body still exists, so that enabling again resumes with this velocity.
    velocity_ = Velocity();
    carried_.clear();
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        if (Collider* c = ColliderOf(f)) {
            // DestroyBody below frees these fixtures, so the colliders must drop their pointers
            // first.
            c->DetachFixture();
            carried_.push_back(c);
        }
    }
    impl.world.DestroyBody(body_);
    body_ = nullptr;
    std::erase(impl.bodies, this);
    // Runs after body_ is cleared, so each collider now finds a body further up or makes a static
    // one. Doing it sooner would attach it to the dying body again.
    for (Collider* c : carried_) {
        c->Rebuild();  // fixed in place until this body returns
    }
}

void Rigidbody2D::ReattachColliders() {
    ReattachColliders(GetGameObject());
}

// Walks the active part of the hierarchy. Colliders under a nested enabled rigid body are visited
// but left alone, as their nearest body is not this one.
void Rigidbody2D::ReattachColliders(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (c && !c->IsBeingDestroyed() && c->AttachedRigidbody() == this) c->Rebuild();
    }
    for (Transform* child : object.GetTransform().Children()) {
        ReattachColliders(child->GetGameObject());
    }
}

}  // namespace engine
