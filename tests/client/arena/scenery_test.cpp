/*
 * Builds the first authored map in a physics world and checks that its scenery matches its records
 * and behaves as ground, lethal zone or mere decoration. The fixture sets the layer rules,
 * registers the templates and instantiates the map; tests then drop simple box bodies into it and
 * step the world frame by frame. A recorder on each body notes the layers it touches, in order.
 * The last test leaves physics aside and measures whether each map's background fills the camera's
 * view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/arena/arena_layers.h"
#include "client/arena/map_scenery.h"
#include "client/records/arena_settings.h"
#include "client/records/map_list.h"
#include "client/techniques/object_tags.h"
#include "engine/box_collider.h"
#include "engine/collision.h"
#include "engine/game_object.h"
#include "engine/physics_world.h"
#include "engine/resources.h"
#include "engine/rigidbody.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

using testsupport::AuthoredContent;

// Remembers the layers of what its body touched.
class ContactRecorder : public engine::Component {
public:
    // In order of contact, with a new entry for each collision that begins, so a body that bounced
    // or slid onto another piece would show more than one.
    std::vector<int> layers;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (collision.gameObject) layers.push_back(collision.gameObject->Layer());
    }
};

class SceneryTest : public ::testing::Test {
protected:
    SceneryTest() {
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
        ConfigureArenaLayers(engine::PhysicsWorld::Of(world));
        RegisterSceneryTemplates(world, AuthoredContent().arena);
        // The templates must be registered before this call, because the map is instantiated from
        // one of them.
        root = InstantiateMap(world, *AuthoredContent().mapList.GetMapById(0));
    }

    // The position is the body's centre. The box is 0.7 tall, so a body at rest has its centre
    // 0.35 above whatever it stands on.
    engine::GameObject& Body(engine::Vec2 at, int layer) {
        engine::GameObject& body = world.CreateObject("body");
        body.SetLayer(layer);
        body.GetTransform().SetPosition({at.x, at.y, 0});
        body.AddComponent<engine::Rigidbody2D>();
        body.AddComponent<engine::BoxCollider2D>().SetSize({0.3f, 0.7f});
        body.AddComponent<ContactRecorder>();
        return body;
    }
    void Seconds(float seconds) {
        // The cast cuts off part of a frame: 2 seconds give 120 steps and 0.5 give 30.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world.Frame(1.0f / 60);
        }
    }

    engine::World world;
    engine::GameObject* root = nullptr;
};

TEST_F(SceneryTest, TheMapsTemplateBuildsEveryPieceWithItsSolidTagAndLayer) {
    ASSERT_NE(root, nullptr);
    const MapScenery& plains = *AuthoredContent().arena.FindScenery("map/plains");
    // Children stand in the order of the authored pieces, so index i pairs an object with its
    // record. The counts must agree first, or the loop could read past the children.
    ASSERT_EQ(root->GetTransform().Children().size(), plains.pieces.size());
    for (size_t i = 0; i < plains.pieces.size(); ++i) {
        const SceneryPiece& piece = plains.pieces[i];
        engine::GameObject& object = root->GetTransform().Children()[i]->GetGameObject();
        auto* solid = object.GetComponent<engine::BoxCollider2D>();
        SCOPED_TRACE(object.Name());
        // Props are only drawn. Having no collider, they skip the checks of bounds, layer and tag
        // below.
        if (piece.kind == SceneryKind::Prop) {
            EXPECT_EQ(solid, nullptr);
            EXPECT_NE(object.GetComponent<engine::SpriteRenderer>(), nullptr);
            continue;
        }
        ASSERT_NE(solid, nullptr);
        EXPECT_FALSE(solid->IsTrigger());
        // Box2D's bounds carry its polygon skin of 0.01.
        engine::Bounds2D bounds = solid->Bounds();
        EXPECT_NEAR(bounds.max.y, piece.top.y, 0.011);
        // The width has the skin on both sides, 2 x 0.01, while the top edge above has it once;
        // the last 0.001 of each tolerance allows for rounding.
        EXPECT_NEAR(bounds.max.x - bounds.min.x, piece.width, 0.021);
        bool lethal = piece.kind == SceneryKind::LethalZone;
        EXPECT_EQ(object.Layer(), lethal ? PhysicsLayers::kLethalZone : PhysicsLayers::kGround);
        EXPECT_EQ(object.CompareTag("Ground"), !lethal);
        // Visible pieces are covered by their tiles.
        if (!piece.sprite.empty()) {
            auto tiles = object.GetComponentsInChildren<engine::SpriteRenderer>();
            ASSERT_FALSE(tiles.empty());
            // Compares the tiles' summed width with the piece: one 5 wide with tiles 2 wide would
            // need at least three. Only the first tile is measured, so the sum takes them to be
            // equally wide.
            EXPECT_GE(static_cast<float>(tiles.size()) * tiles[0]->GetSprite()->WorldWidth(),
                      piece.width - 1e-3f);
        }
    }
}

TEST_F(SceneryTest, AFighterStandsOnTheSoilAndFallsIntoTheLethalZone) {
    engine::GameObject& standing = Body({-2, 1}, PhysicsLayers::kLocalFighter);
    engine::GameObject& falling = Body({10, 1}, PhysicsLayers::kRemoteFighter);
    Seconds(2);
    // Half of the box's 0.7 height, which puts the top of the soil at y = 0.
    EXPECT_NEAR(standing.GetTransform().Position().y, 0.35f, 0.02f);
    // Exactly one entry: the body landed once, on layer 8, and touched nothing else in two
    // seconds.
    EXPECT_EQ(standing.GetComponent<ContactRecorder>()->layers, std::vector<int>{8});
    EXPECT_NE(falling.GetComponent<ContactRecorder>()->layers, std::vector<int>{});
    // The body starts at x = 10, beyond the soil. The lethal zone must be the first thing it
    // meets, with no ground on the way down.
    EXPECT_EQ(falling.GetComponent<ContactRecorder>()->layers.front(), PhysicsLayers::kLethalZone);
}

TEST_F(SceneryTest, FightersPassThroughOneAnotherButADefeatedOneStillLies) {
    using namespace PhysicsLayers;
    struct Pair {
        int a;
        int b;
        bool meet;
    };
    // Each row names two layers and whether they should collide. The loop below asks in both
    // orders, since the rule must not depend on which body is named first.
    const Pair table[] = {
        {kLocalFighter, kRemoteFighter, false},
        {kRemoteFighter, kRemoteFighter, false},
        {kDefeatedFighter, kGround, true},
        {kDefeatedFighter, kOpponentTechnique, false},
        {kDefeatedFighter, kHitBox, false},
        // Each side's techniques reach the other side only.
        {kLocalTechnique, kRemoteFighter, true},
        {kLocalTechnique, kLocalFighter, false},
        {kOpponentTechnique, kLocalFighter, true},
        {kTeam1Technique, kTeam2Fighter, true},
        {kTeam1Technique, kTeam1Fighter, false},
        // A copy's hit box reaches the local fighter, the training one the dummy only.
        {kHitBox, kLocalFighter, true},
        {kTrainingHitBox, kRemoteFighter, true},
        {kTrainingHitBox, kLocalFighter, false},
    };
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    for (const Pair& pair : table) {
        EXPECT_EQ(physics.LayersCollide(pair.a, pair.b), pair.meet) << pair.a << " " << pair.b;
        EXPECT_EQ(physics.LayersCollide(pair.b, pair.a), pair.meet) << pair.b << " " << pair.a;
    }

    // The centres are 0.1 apart and each box is 0.3 wide, so the two overlap by 0.2 from the
    // start. If their layers collided, the solver would push them apart and the x checks would
    // fail. Both begin 0.01 above their resting height.
    engine::GameObject& a = Body({-2, 0.36f}, kLocalFighter);
    engine::GameObject& b = Body({-1.9f, 0.36f}, kRemoteFighter);
    Seconds(0.5f);
    EXPECT_NEAR(a.GetTransform().Position().x, -2, 1e-3);
    EXPECT_NEAR(b.GetTransform().Position().x, -1.9f, 1e-3);
}

TEST_F(SceneryTest, EveryMapsBackgroundCoversItsView) {
    for (const Map& map : AuthoredContent().mapList.mapList) {
        engine::GameObject& camera = world.CreateObject("camera");
        DressBackground(camera, map);
        engine::GameObject& background = camera.GetTransform().Children().at(0)->GetGameObject();
        const engine::Sprite& picture =
            *background.GetComponent<engine::SpriteRenderer>()->GetSprite();
        engine::Vec3 scale = background.GetTransform().LocalScale();
        // The camera size is half the view's height: a size of 2.5 shows 5 units, and on a 16:9
        // screen about 8.89 across.
        float viewHeight = 2 * map.cameraSize;
        float viewWidth = viewHeight * world.ScreenSize().x / world.ScreenSize().y;
        // A mirrored background has a negative x scale, so its size is taken from the absolute
        // value; the sign is checked on its own below.
        EXPECT_GE(std::abs(scale.x) * picture.WorldWidth(), viewWidth - 1e-4f) << map.id;
        EXPECT_GE(std::abs(scale.y) * picture.WorldHeight(), viewHeight - 1e-4f) << map.id;
        // Mirrored as the map says.
        EXPECT_EQ(scale.x < 0, map.backgroundSize.x < 0) << map.id;
    }
}

}  // namespace
