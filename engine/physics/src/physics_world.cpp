/*
 * Runs the Box2D world once per fixed step and answers ray and circle queries against it. A step
 * pushes transforms into the bodies, simulates, writes the results back, and only then calls game
 * code for collisions and triggers. Contacts found while Box2D is locked are queued as handles, so
 * handlers are free to change the world afterwards. Layer masks decide which solids touch, and the
 * trigger tracker consults the same table.
 */
#include "engine/physics_world.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/check.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "physics_impl.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Filter shared by the ray and circle queries; the layer mask applies to triggers as well as
// solids.
bool Accepts(const Collider& c, uint32_t layerMask, QueryTriggers triggers) {
    if (triggers == QueryTriggers::Ignore && c.IsTrigger()) return false;
    return (layerMask & LayerBit(c.GetGameObject().Layer())) != 0;
}

class Gather : public b2QueryCallback {
public:
    explicit Gather(std::vector<b2Fixture*>& found) : found_(found) {}
    bool ReportFixture(b2Fixture* fixture) override {
        found_.push_back(fixture);
        // True asks Box2D to go on; false would end the query at the first fixture.
        return true;
    }

private:
    std::vector<b2Fixture*>& found_;
};

// Keeps the closest accepted hit of a ray. The point and normal are set only together with hit.
class NearestHit : public b2RayCastCallback {
public:
    NearestHit(uint32_t mask, QueryTriggers triggers) : mask_(mask), triggers_(triggers) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider* c = ColliderOf(fixture);
        if (!c || !Accepts(*c, mask_, triggers_)) return -1;  // ignore this fixture and go on
        hit = c;
        this->point = point;
        this->normal = normal;
        this->fraction = fraction;
        // Cuts the ray at this hit, so later reports can only be nearer: after a hit at 0.6, one
        // at 0.3 replaces it and one at 0.8 is not accepted. The last hit stored is therefore the
        // nearest.
        return fraction;
    }
    Collider* hit = nullptr;
    b2Vec2 point;
    b2Vec2 normal;
    float fraction = 1;

private:
    uint32_t mask_;
    QueryTriggers triggers_;
};

bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

// A circle query: the accepted colliders whose shapes overlap the circle, each handed to
// `found`, with no list gathered on the way (the ground probe asks every physics step).
template <class Found>
class CircleOverlaps : public b2QueryCallback {
public:
    CircleOverlaps(Vec2 center, float radius, uint32_t mask, QueryTriggers triggers, Found found)
        : mask_(mask), triggers_(triggers), found_(found) {
        circle_.m_radius = radius;
        circle_.m_p = ToB2(center);
        // The circle is already in world coordinates, so its transform must change nothing.
        identity_.SetIdentity();
        box.lowerBound = ToB2(center) - b2Vec2(radius, radius);
        box.upperBound = ToB2(center) + b2Vec2(radius, radius);
    }
    bool ReportFixture(b2Fixture* fixture) override {
        Collider* c = ColliderOf(fixture);
        if (!c || !Accepts(*c, mask_, triggers_)) return true;
        // The query compares only boxes, and Box2D pads those, so the real shapes need this exact
        // test. Child index 0 is enough because boxes and circles have a single child.
        if (b2TestOverlap(&circle_, 0, fixture->GetShape(), 0, identity_,
                          fixture->GetBody()->GetTransform())) {
            found_(c);
        }
        return true;
    }

    b2AABB box;

private:
    b2CircleShape circle_;
    b2Transform identity_;
    uint32_t mask_;
    QueryTriggers triggers_;
    Found found_;
};

}  // namespace

// Gives candidates only: Box2D's stored boxes are enlarged, so callers must still test the shapes.
void FindFixtures(const b2World& world, const b2AABB& box, std::vector<b2Fixture*>& found) {
    found.clear();
    Gather gather(found);
    world.QueryAABB(&gather, box);
}

// Box2D asks this before it makes a contact and again after a Refilter. Refusing sensors here
// means that BeginContact sees solids only.
bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (a->IsSensor() || b->IsSensor()) return false;
    Collider* ca = ColliderOf(a);
    Collider* cb = ColliderOf(b);
    return ca && cb &&
           owner.LayersCollide(ca->GetGameObject().Layer(), cb->GetGameObject().Layer());
}

// Runs inside the Box2D step, while the world is locked, so it only records. Velocities are read
// now because the solver has not yet answered this contact; by dispatch time they would show the
// bounce instead of the impact.
void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    Collider* a = ColliderOf(contact->GetFixtureA());
    Collider* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    int points = contact->GetManifold()->pointCount;
    b2Vec2 point =
        points > 0 ? manifold.points[0] : contact->GetFixtureA()->GetBody()->GetPosition();
    // Two points mean an edge contact, reported at its middle: (1, 0) and (3, 0) give (2, 0).
    if (points > 1) point = 0.5f * (manifold.points[0] + manifold.points[1]);
    collisions.push_back({HandleOf(*a), HandleOf(*b), FromB2(point), FromB2(manifold.normal),
                          FromB2(contact->GetFixtureA()->GetBody()->GetLinearVelocity()),
                          FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity())});
}

void PhysicsWorld::Impl::DispatchCollisions(World& w) {
    std::vector<PendingCollision> pending;
    // Taking the list leaves the queue empty, so nothing that a handler causes can disturb this
    // loop.
    pending.swap(collisions);
    for (const PendingCollision& p : pending) {
        auto send = [&](const Handle<Collider>& self, const Handle<Collider>& other, Vec2 normal,
                        Vec2 relative) {
            // Resolved anew for each side, since the first side's handlers may have destroyed
            // either collider.
            Collider* s = self.Get();
            Collider* o = other.Get();
            if (!s || !o) return;
            Collision collision{
                o, o->AttachedRigidbody(), &o->GetGameObject(), p.point, normal, relative};
            w.DispatchCollisionEnter(s->GetGameObject(), collision);
            // A collider on a child object also reports to the object that carries the body, but
            // not twice when they are the same.
            if (Rigidbody2D* body = s->AttachedRigidbody();
                body && &body->GetGameObject() != &s->GetGameObject()) {
                w.DispatchCollisionEnter(body->GetGameObject(), collision);
            }
        };
        // Each side gets a normal pointing from the other towards itself, and the other's velocity
        // relative to its own. If a moves at 3 and b rests, a is told -3 and b is told 3.
        send(p.a, p.b, p.normal * -1, p.velocityB - p.velocityA);
        send(p.b, p.a, p.normal, p.velocityA - p.velocityB);
    }
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
    // Every layer meets every other until SetLayerCollision says otherwise.
    masks_.fill(kAllLayers);
    hook_ = world_.AddHook(FramePhase::FixedStep, [this] { Step(FrameTime::kFixedDeltaTime); });
}

// The hook captures this, so it must not outlive the object.
PhysicsWorld::~PhysicsWorld() {
    world_.RemoveHook(hook_);
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    return world.Module<PhysicsWorld>();
}

Vec2 PhysicsWorld::Gravity() const {
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    impl_->world.SetGravity(ToB2(gravity));
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, LayerCollision mode) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        spdlog::error("physics layer out of range: {} {}", layerA, layerB);
        return;
    }
    // Written in both directions below, which keeps the table symmetric, so LayersCollide gives
    // the same answer in either order.
    auto set = [&](int layer, int other) {
        uint32_t& mask = masks_[static_cast<size_t>(layer)];
        mask = mode == LayerCollision::Collide ? mask | LayerBit(other) : mask & ~LayerBit(other);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Contacts that exist already were filtered by the old table; refiltering makes Box2D ask
    // ShouldCollide again.
    for (Collider* c : impl_->colliders) {
        int layer = c->GetGameObject().Layer();
        if (c->Fixture() && (layer == layerA || layer == layerB)) c->Fixture()->Refilter();
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    // A layer outside the table meets nothing, and the check keeps the index in range.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (masks_[static_cast<size_t>(layerA)] & LayerBit(layerB)) != 0;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t layerMask, QueryTriggers triggers) const {
    float length = direction.Length();
    // A zero direction has no unit vector, and a negative distance can hit nothing.
    if (length <= 0 || distance < 0) return std::nullopt;
    Vec2 unit = direction * (1 / length);
    // Box2D does not report a shape that contains the ray's start.
    b2AABB box;
    box.lowerBound = ToB2(origin) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(origin) + b2Vec2(1e-4f, 1e-4f);
    std::vector<b2Fixture*> inside;
    FindFixtures(impl_->world, box, inside);
    for (b2Fixture* f : inside) {
        Collider* c = ColliderOf(f);
        if (c && Accepts(*c, layerMask, triggers) && f->TestPoint(ToB2(origin))) {
            // A start inside a shape counts as a hit at distance 0, with a normal facing back
            // along the ray.
            return RaycastHit{c, origin, unit * -1, 0};
        }
    }
    // The start was all there was to test; Box2D needs a ray with some length.
    if (distance == 0) return std::nullopt;
    NearestHit nearest(layerMask, triggers);
    impl_->world.RayCast(&nearest, ToB2(origin), ToB2(origin + unit * distance));
    if (!nearest.hit) return std::nullopt;
    // The fraction is a share of the ray's length: 0.25 of a distance of 10 is 2.5.
    return RaycastHit{nearest.hit, FromB2(nearest.point), FromB2(nearest.normal),
                      nearest.fraction * distance};
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask,
                                                      QueryTriggers triggers) const {
    std::vector<Collider*> result;
    if (radius < 0) return result;
    auto add = [&result](Collider* c) { result.push_back(c); };
    CircleOverlaps<decltype(add)> query(center, radius, layerMask, triggers, add);
    impl_->world.QueryAABB(&query, query.box);
    // Box2D reports in the order of its tree, which shifts as bodies move; sorting by id makes the
    // result repeatable.
    std::sort(result.begin(), result.end(),
              [](const Collider* a, const Collider* b) { return a->Id() < b->Id(); });
    return result;
}

// Gives the same collider as the first entry of OverlapCircleAll, the one with the smallest id,
// but without building a list.
Collider* PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask,
                                      QueryTriggers triggers) const {
    Collider* first = nullptr;
    if (radius < 0) return first;
    auto keepFirst = [&first](Collider* c) {
        if (!first || c->Id() < first->Id()) first = c;
    };
    CircleOverlaps<decltype(keepFirst)> query(center, radius, layerMask, triggers, keepFirst);
    impl_->world.QueryAABB(&query, query.box);
    return first;
}

void PhysicsWorld::Step(float seconds) {
    Impl& impl = *impl_;
    // Bodies and fixtures cannot be created or moved while Box2D is in a step, so a nested call
    // must stop here.
    CHECK(!impl.world.IsLocked());
    // Bodies go before colliders, because a collider's placement is worked out from its body's
    // current angle.
    for (Rigidbody2D* body : impl.bodies) {
        body->SyncFromTransform();
    }
    for (Collider* c : impl.colliders) {
        c->SyncPlacement();
    }
    impl.world.Step(seconds, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* body : impl.bodies) {
        body->SyncToTransform();
    }
    // Handlers run after all transforms are written, so they see the finished step. Triggers come
    // last and test the world as the collision handlers left it.
    impl.DispatchCollisions(world_);
    impl.triggers.Update(impl.world, impl.colliders, *this, world_);
}

}  // namespace engine
