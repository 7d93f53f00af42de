// One physics step of a crowded match: 10 fighters and 200 technique objects in flight.
#include <benchmark/benchmark.h>

#include "engine/box_collider.h"
#include "engine/circle_collider.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr int kFighters = 10;
constexpr int kTechniques = 200;
// Fighters and techniques need different layers, because BuildArena switches off collisions for
// the technique layer against itself.
constexpr int kFighterLayer = 12;
constexpr int kTechniqueLayer = 10;

class Bounce : public Component {
protected:
    // Keeps the techniques inside the arena so that the load stays the same.
    void FixedUpdate() override {
        // Fetched on every fixed step and used without a null check, so a Bounce may only be added
        // to an object that has a Rigidbody2D, as BuildArena does.
        auto* body = GetGameObject().GetComponent<Rigidbody2D>();
        Vec3 p = GetTransform().Position();
        Vec2 v = body->Velocity();
        // Turns a body only while it is heading outward. At x = 10.05 with v.x = 6 it becomes -6;
        // if the next step still finds it past 10, the negative speed leaves it alone, so it
        // cannot flip back and forth at the edge.
        if ((p.x > 10 && v.x > 0) || (p.x < -10 && v.x < 0)) body->SetVelocity({-v.x, v.y});
    }
    void OnTriggerEnter(Collider&) override { ++hits; }

public:
    int hits = 0;
};

void BuildArena(World& world) {
    auto& physics = PhysicsWorld::Of(world);
    // Takes the 200 * 199 / 2 = 19900 technique pairs out of the collision work, leaving
    // techniques against fighters and the ground.
    physics.SetLayerCollision(kTechniqueLayer, kTechniqueLayer, LayerCollision::Ignore);
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -3, 0});
    ground.AddComponent<BoxCollider2D>().SetSize({30, 1});
    for (int i = 0; i < kFighters; ++i) {
        GameObject& f = world.CreateObject("Fighter");
        f.SetLayer(kFighterLayer);
        f.GetTransform().SetPosition({-9.0f + 2.0f * static_cast<float>(i), -2.2f, 0});
        auto& body = f.AddComponent<Rigidbody2D>();
        // Odd fighters are kinematic and even ones dynamic, so the step handles five of each.
        body.SetBodyType(i % 2 ? BodyType::Kinematic : BodyType::Dynamic);
        body.SetGravityScale(2);
        f.AddComponent<BoxCollider2D>().SetSize({0.35f, 0.7f});
    }
    for (int i = 0; i < kTechniques; ++i) {
        GameObject& t = world.CreateObject("Technique");
        t.SetLayer(kTechniqueLayer);
        // Twenty rows in ten columns; i / 20 is an integer division on purpose. For i = 45 the row
        // is 5 and the column 2, which puts it at x = -6, y = -1.5.
        float row = static_cast<float>(i % 20);
        t.GetTransform().SetPosition(
            {-10.0f + static_cast<float>(i / 20) * 2, -2.5f + row * 0.2f, 0});
        auto& body = t.AddComponent<Rigidbody2D>();
        body.SetBodyType(BodyType::Kinematic);
        // Neighbours in a column start in opposite directions, odd ones to the right and even ones
        // to the left.
        body.SetVelocity({i % 2 ? 6.0f : -6.0f, 0});
        auto& circle = t.AddComponent<CircleCollider2D>();
        circle.SetRadius(0.15f);
        circle.SetMode(ColliderMode::Trigger);
        t.AddComponent<Bounce>();
    }
}

void BM_PhysicsStepTenFightersTwoHundredTriggers(benchmark::State& state) {
    World world;
    BuildArena(world);
    // One step before the timer starts, so work that only the first frame has to do stays out of
    // the figure. Every frame advances by exactly one fixed delta, which keeps simulated time at
    // one physics step per iteration.
    world.Frame(FrameTime::kFixedDeltaTime);
    for (auto _ : state) {
        world.Frame(FrameTime::kFixedDeltaTime);
    }
}
BENCHMARK(BM_PhysicsStepTenFightersTwoHundredTriggers);

}  // namespace
}  // namespace engine
