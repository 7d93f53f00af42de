/*
 * Drives the 2D physics through World::Frame, one fixed step at a time, and checks contacts,
 * queries and body motion. MakeBody places a box with or without a rigidbody and attaches a
 * Recorder, which turns each contact callback into a short string. The contact tests then move,
 * disable, destroy or relayer objects and count those strings. The query tests cast rays and
 * circles against boxes at known places, and the body tests compare speeds and positions after a
 * known number of steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/box_collider.h"
#include "engine/circle_collider.h"
#include "engine/collision.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/world.h"

namespace engine {
namespace {

// Passing exactly this to Frame gives one physics step per frame, which is what lets the tests
// below equate frames with callback counts.
constexpr float kStep = FrameTime::kFixedDeltaTime;

// Writes every contact callback as "enter:Other", "stay:Other", "exit:Other", "hit:Other".
class Recorder : public Component {
public:
    std::vector<std::string> log;
    // Matches whole entries only, so "enter:B" does not count an object whose name merely begins
    // with B.
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

protected:
    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }
    void OnCollisionEnter(const Collision& c) override { Add("hit", *c.collider); }

private:
    // The entry holds the name of the other collider's object, so objects in one world need
    // different names to be told apart.
    void Add(const char* what, Collider& other) {
        log.push_back(std::string(what) + ":" + other.GetGameObject().Name());
    }
};

// Fixed means a collider without any Rigidbody2D, not a third body type.
enum class Kind { Dynamic, Kinematic, Fixed };

// Plain pointers into objects that the world owns. They must not be used once the object is
// destroyed or the world has ended.
struct Body {
    GameObject* object;
    Recorder* recorder;
    // Null for Kind::Fixed.
    Rigidbody2D* body;
};

// Makes a one-unit box centred on the given point, reaching 0.5 to each side; the distances in the
// tests rest on that size. Layer and position are set before the collider is added.
Body MakeBody(World& world, const std::string& name, Kind kind, ColliderMode mode, int layer,
              Vec2 at) {
    GameObject& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition({at.x, at.y, 0});
    Rigidbody2D* body = nullptr;
    if (kind != Kind::Fixed) {
        body = &o.AddComponent<Rigidbody2D>();
        body->SetBodyType(kind == Kind::Dynamic ? BodyType::Dynamic : BodyType::Kinematic);
        // Without gravity a dynamic body stays where it was put, so contacts depend only on the
        // placement. Tests about falling set the scale again afterwards.
        body->SetGravityScale(0);
    }
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetMode(mode);
    return {&o, &o.AddComponent<Recorder>(), body};
}

struct ContactCase {
    const char* name;
    Kind kindA;
    ColliderMode modeA;
    Kind kindB;
    ColliderMode modeB;
    LayerCollision layers;
    bool triggers;   // enter, then stay once per step, then exit on separation
    bool collision;  // one collision enter on each side
};

constexpr auto T = ColliderMode::Trigger;
constexpr auto S = ColliderMode::Solid;
constexpr auto Meet = LayerCollision::Collide;
constexpr auto Ignore = LayerCollision::Ignore;

// The rows follow two rules. Trigger callbacks need at least one trigger, at least one side with a
// rigidbody, and layers that meet. A collision needs two solids, at least one of them dynamic, and
// layers that meet. That is why two fixed colliders report nothing, and neither do two kinematic
// solids.
const ContactCase kContactCases[] = {
    {"kinematic trigger, kinematic solid", Kind::Kinematic, T, Kind::Kinematic, S, Meet, true,
     false},
    {"kinematic trigger, kinematic trigger", Kind::Kinematic, T, Kind::Kinematic, T, Meet, true,
     false},
    {"kinematic trigger, dynamic solid", Kind::Kinematic, T, Kind::Dynamic, S, Meet, true, false},
    {"dynamic trigger, dynamic trigger", Kind::Dynamic, T, Kind::Dynamic, T, Meet, true, false},
    {"dynamic trigger, fixed solid", Kind::Dynamic, T, Kind::Fixed, S, Meet, true, false},
    {"kinematic trigger, fixed trigger", Kind::Kinematic, T, Kind::Fixed, T, Meet, true, false},
    {"fixed trigger, fixed solid", Kind::Fixed, T, Kind::Fixed, S, Meet, false, false},
    {"kinematic trigger, kinematic solid, layers ignored", Kind::Kinematic, T, Kind::Kinematic, S,
     Ignore, false, false},
    {"dynamic trigger, dynamic solid, layers ignored", Kind::Dynamic, T, Kind::Dynamic, S, Ignore,
     false, false},
    {"dynamic solid, fixed solid", Kind::Dynamic, S, Kind::Fixed, S, Meet, false, true},
    {"dynamic solid, kinematic solid", Kind::Dynamic, S, Kind::Kinematic, S, Meet, false, true},
    {"dynamic solid, dynamic solid", Kind::Dynamic, S, Kind::Dynamic, S, Meet, false, true},
    {"dynamic solid, dynamic solid, layers ignored", Kind::Dynamic, S, Kind::Dynamic, S, Ignore,
     false, false},
    {"kinematic solid, kinematic solid", Kind::Kinematic, S, Kind::Kinematic, S, Meet, false,
     false},
};

TEST(PhysicsContacts, EachPairOfBodyKindsProducesItsCallbacks) {
    for (const ContactCase& c : kContactCases) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps the layer setting and the bodies of one case out of the
        // next.
        World world;
        PhysicsWorld::Of(world).SetLayerCollision(3, 4, c.layers);
        // Centres 0.6 apart with half sizes of 0.5 overlap by 0.4, so the pair is in contact from
        // the first step.
        Body a = MakeBody(world, "A", c.kindA, c.modeA, 3, {0, 0.6f});
        Body b = MakeBody(world, "B", c.kindB, c.modeB, 4, {0, 0});
        for (int i = 0; i < 3; ++i) {
            world.Frame(kStep);
        }
        const int enters = c.triggers ? 1 : 0;
        // Three steps were run. The first gives the enter and no stay, which leaves two stays.
        const int stays = c.triggers ? 2 : 0;
        EXPECT_EQ(a.recorder->Count("enter:B"), enters);
        EXPECT_EQ(b.recorder->Count("enter:A"), enters);
        EXPECT_EQ(a.recorder->Count("stay:B"), stays);
        EXPECT_EQ(b.recorder->Count("stay:A"), stays);
        EXPECT_EQ(a.recorder->Count("hit:B"), c.collision ? 1 : 0);
        EXPECT_EQ(b.recorder->Count("hit:A"), c.collision ? 1 : 0);

        // Far out of reach, so the next step ends the pair. That step must bring the exit and no
        // further stay, and pairs that never entered must not report an exit.
        a.object->GetTransform().SetPosition({20, 20, 0});
        world.Frame(kStep);
        EXPECT_EQ(a.recorder->Count("exit:B"), enters);
        EXPECT_EQ(b.recorder->Count("exit:A"), enters);
        EXPECT_EQ(a.recorder->Count("stay:B"), stays);
    }
}

// Nothing is logged while the boxes are 5 apart. After the jump a single step gives the enter
// alone, with no stay in the same step.
TEST(PhysicsContacts, EnterComesOneStepAfterATeleportIntoATrigger) {
    World world;
    Body a = MakeBody(world, "A", Kind::Kinematic, T, 0, {5, 0});
    MakeBody(world, "B", Kind::Kinematic, S, 0, {0, 0});
    world.Frame(kStep);
    EXPECT_TRUE(a.recorder->log.empty());
    a.object->GetTransform().SetPosition({0.2f, 0, 0});
    world.Frame(kStep);
    EXPECT_EQ(a.recorder->log, std::vector<std::string>{"enter:B"});
}

// B and C each overlap A by half a box, one above and one below. They only touch each other, and
// as two kinematic solids they report nothing between them.
TEST(PhysicsContacts, DeactivatingOrDestroyingAPartnerEndsThePair) {
    World world;
    Body a = MakeBody(world, "A", Kind::Kinematic, T, 0, {0, 0});
    Body b = MakeBody(world, "B", Kind::Kinematic, S, 0, {0, 0.5f});
    Body c = MakeBody(world, "C", Kind::Kinematic, S, 0, {0, -0.5f});
    world.Frame(kStep);
    ASSERT_EQ(a.recorder->Count("enter:B"), 1);
    ASSERT_EQ(a.recorder->Count("enter:C"), 1);

    b.object->SetActive(false);
    // Deactivating sends the exit at once, before another frame is run. The exit for the destroyed
    // object is checked only after the next frame.
    EXPECT_EQ(a.recorder->Count("exit:B"), 1);
    world.Destroy(*c.object);
    world.Frame(kStep);
    EXPECT_EQ(a.recorder->Count("exit:C"), 1);
    world.Frame(kStep);
    // B took part in the first step only, which gave the enter, so the two later frames must not
    // add a stay.
    EXPECT_EQ(a.recorder->Count("stay:B"), 0);

    b.object->SetActive(true);
    world.Frame(kStep);
    // Coming back counts as a new pair, so a second enter is reported.
    EXPECT_EQ(a.recorder->Count("enter:B"), 2);
}

// Layers 10 and 12 meet, as no rule was set for them, while 10 and 19 are told to ignore each
// other. The boxes never move: the layer change alone ends the contact at the next step, and both
// sides hear of it.
TEST(PhysicsContacts, ChangingALayerToAnIgnoredOneEndsThePair) {
    World world;
    PhysicsWorld::Of(world).SetLayerCollision(10, 19, LayerCollision::Ignore);
    Body technique = MakeBody(world, "Technique", Kind::Kinematic, T, 10, {0, 0});
    Body fighter = MakeBody(world, "Fighter", Kind::Kinematic, S, 12, {0, 0});
    world.Frame(kStep);
    ASSERT_EQ(technique.recorder->Count("enter:Fighter"), 1);
    fighter.object->SetLayer(19);
    world.Frame(kStep);
    EXPECT_EQ(technique.recorder->Count("exit:Fighter"), 1);
    EXPECT_EQ(fighter.recorder->Count("exit:Technique"), 1);
}

// The hitbox has no rigidbody of its own and belongs to the one on its parent. It starts at x = 1
// and is at 4 after three steps, right on the target, which begins at 3.5. Each of the two
// recorders must get the enter, and only once.
TEST(PhysicsContacts, AChildColliderMovesWithItsBodyAndReportsToBoth) {
    World world;
    GameObject& fighter = world.CreateObject("Fighter");
    auto& body = fighter.AddComponent<Rigidbody2D>();
    body.SetBodyType(BodyType::Kinematic);
    auto& fighterLog = fighter.AddComponent<Recorder>();
    GameObject& hitbox = world.CreateObject("Hitbox", &fighter.GetTransform());
    hitbox.GetTransform().SetLocalPosition({1, 0, 0});
    hitbox.AddComponent<BoxCollider2D>().SetMode(ColliderMode::Trigger);
    auto& hitboxLog = hitbox.AddComponent<Recorder>();
    MakeBody(world, "Target", Kind::Fixed, S, 0, {4, 0});

    body.SetVelocity({50, 0});  // one unit per step
    for (int i = 0; i < 3; ++i) {
        world.Frame(kStep);
    }
    EXPECT_NEAR(fighter.GetTransform().Position().x, 3, 1e-3);
    EXPECT_EQ(hitboxLog.Count("enter:Target"), 1);
    EXPECT_EQ(fighterLog.Count("enter:Target"), 1);
}

// Near spans x from 1.5 to 2.5, so a ray from the origin meets its left face at distance 1.5, with
// the normal pointing back along the ray.
TEST(PhysicsQueries, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    World world;
    auto& physics = PhysicsWorld::Of(world);
    MakeBody(world, "Near", Kind::Fixed, S, 5, {2, 0});
    MakeBody(world, "Far", Kind::Fixed, S, 6, {5, 0});
    MakeBody(world, "Sensor", Kind::Fixed, T, 6, {1, 3});

    auto hit = physics.Raycast({0, 0}, {1, 0}, 10, LayerBit(5) | LayerBit(6));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "Near");
    EXPECT_NEAR(hit->distance, 1.5f, 1e-4);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4);

    hit = physics.Raycast({0, 0}, {1, 0}, 10, LayerBit(6));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "Far");
    // Just short of the face at 1.5, so the length limit decides.
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 1.4f, LayerBit(5)));
    EXPECT_FALSE(physics.Raycast({0, 0}, {-1, 0}, 10));

    // The ray starts inside the box, which counts as a hit at distance 0.
    hit = physics.Raycast({2.1f, 0.1f}, {1, 0}, 0.4f, LayerBit(5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->distance, 0);

    // Only the sensor lies on this ray. Triggers are found unless the caller asks to ignore them.
    EXPECT_TRUE(physics.Raycast({1, 0}, {0, 1}, 5, LayerBit(6)));
    EXPECT_FALSE(physics.Raycast({1, 0}, {0, 1}, 5, LayerBit(6), QueryTriggers::Ignore));
}

// The ground's top is at y = -0.5. A circle of radius 0.05 at -0.4 reaches down to -0.45 and
// misses it, while the circle at -0.6 has its centre inside.
TEST(PhysicsQueries, OverlapCircleHonoursTheMask) {
    World world;
    auto& physics = PhysicsWorld::Of(world);
    MakeBody(world, "Ground", Kind::Fixed, S, 8, {0, -1});
    GameObject& coin = world.CreateObject("Coin");
    coin.SetLayer(9);
    coin.AddComponent<CircleCollider2D>().SetRadius(0.25f);

    EXPECT_EQ(physics.OverlapCircle({0, -0.6f}, 0.15f, LayerBit(8)),
              world.Find("Ground")->GetComponent<BoxCollider2D>());
    EXPECT_EQ(physics.OverlapCircle({0, -0.4f}, 0.05f, LayerBit(8)), nullptr);
    EXPECT_EQ(physics.OverlapCircle({0, -0.6f}, 0.15f, LayerBit(9)), nullptr);
    EXPECT_EQ(physics.OverlapCircleAll({0, 0}, 1, kAllLayers).size(), 2u);
    // The coin and the circle have radii of 0.25 and 0.2, so they meet below a distance of 0.45:
    // 0.5 is too far and 0.4 is near enough.
    EXPECT_EQ(physics.OverlapCircleAll({0.5f, 0}, 0.2f, LayerBit(9)).size(), 0u);
    EXPECT_EQ(physics.OverlapCircleAll({0.4f, 0}, 0.2f, LayerBit(9)).size(), 1u);
}

TEST(PhysicsBodies, KinematicSwitchKeepsOrZeroesTheVelocity) {
    World world;
    Body a = MakeBody(world, "A", Kind::Dynamic, S, 0, {0, 0});
    a.body->SetVelocity({3, 1});
    world.Frame(kStep);
    a.body->SetBodyType(BodyType::Kinematic);
    EXPECT_NEAR(a.body->Velocity().x, 3, 1e-4);
    // The body is kinematic already, but the request to zero the velocity must take effect even
    // when the type does not change.
    a.body->SetBodyType(BodyType::Kinematic, VelocityOnSwitch::Zero);
    EXPECT_EQ(a.body->Velocity(), (Vec2{0, 0}));
    Vec3 before = a.object->GetTransform().Position();
    world.Frame(kStep);
    EXPECT_EQ(a.object->GetTransform().Position(), before);
}

// The bodies stand 5 units apart so that none touches another.
TEST(PhysicsBodies, GravityScaleDragAndKinematicBodies) {
    World world;
    Body falling = MakeBody(world, "Falling", Kind::Dynamic, S, 0, {0, 10});
    Body heavy = MakeBody(world, "Heavy", Kind::Dynamic, S, 0, {5, 10});
    Body flying = MakeBody(world, "Flying", Kind::Dynamic, S, 0, {10, 10});
    Body standing = MakeBody(world, "Standing", Kind::Kinematic, S, 0, {15, 10});
    falling.body->SetGravityScale(1);
    heavy.body->SetGravityScale(2);
    flying.body->SetVelocity({0, 5});
    flying.body->SetLinearDrag(10);
    // Fifty steps make one second, so the speeds reached equal gravity times the scale: 9.81 and
    // 19.62.
    for (int i = 0; i < 50; ++i) {
        world.Frame(kStep);
    }
    EXPECT_NEAR(falling.body->Velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(heavy.body->Velocity().y, -19.62f, 0.1f);
    EXPECT_LT(flying.body->Velocity().y, 0.01f);
    // With a drag of 10, a start speed of 5 carries the body about 5 / 10 = 0.5 units before it
    // dies out, so it must have passed 10.3.
    EXPECT_GT(flying.object->GetTransform().Position().y, 10.3f);
    EXPECT_EQ(standing.object->GetTransform().Position().y, 10);
}

TEST(PhysicsBodies, ASolidBodyRestsOnTheGround) {
    World world;
    MakeBody(world, "Ground", Kind::Fixed, S, 0, {0, 0});
    Body box = MakeBody(world, "Box", Kind::Dynamic, S, 0, {0, 2});
    box.body->SetGravityScale(1);
    for (int i = 0; i < 100; ++i) {
        world.Frame(kStep);
    }
    // The ground's top at 0.5 plus half the box gives a resting height of 1. The fall of one unit
    // takes under half a second of the two that are run, and resting on the ground must not report
    // new hits.
    EXPECT_NEAR(box.object->GetTransform().Position().y, 1, 0.05f);
    EXPECT_EQ(box.recorder->Count("hit:Ground"), 1);
}

}  // namespace
}  // namespace engine
