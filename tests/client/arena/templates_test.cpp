// The arena's two fighter templates on a map's scenery: what the creation handler makes of a
// fighter's initial data, how another player's copy strikes the local fighter, and the trace
// of what is in the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/appearance/animator_pooling.h"
#include "client/arena/arena_layers.h"
#include "client/arena/fighter_templates.h"
#include "client/arena/frame_trace.h"
#include "client/arena/map_scenery.h"
#include "client/arena/on_instantiate.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/player_instance.h"
#include "client/techniques/object_tags.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/physics_world.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "protocol/object_data.h"
#include "support/fighter_data.h"
#include "support/test_data_dir.h"

namespace {

using testsupport::AuthoredContent;
using testsupport::FighterInitialData;

// The step handed to World::Frame. Lengths of time in these tests become whole numbers of this
// step, so 1 second is 60 frames.
constexpr float kFrame = 1.0f / 60;

// Each test gets its own world, set up in the constructor. The members declared at the end are
// initialised before that body runs, so world and parts are ready for it.
class TemplatesTest : public ::testing::Test {
protected:
    TemplatesTest() {
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
        ConfigureArenaLayers(engine::PhysicsWorld::Of(world));
        RegisterSceneryTemplates(world, AuthoredContent().arena);
        InstantiateMap(world, *AuthoredContent().mapList.GetMapById(0));
        // The parts passed to both template functions hold a pointer to the shared content and a
        // handle to a pool object living in this world.
        parts.content = &AuthoredContent();
        parts.pool = engine::HandleOf(world.CreateObject("pool").AddComponent<AnimatorPooling>());
    }

    // Runs the creation handler by hand on a freshly instantiated fighter and passes the same
    // reference back, so Local and Remote keep their own return types. The word template is needed
    // because the type of GetGameObject() depends on F.
    template <class F>
    F& Create(F& fighter, const protocol::FighterData& data) {
        fighter.GetGameObject().template GetComponent<OnInstantiate>()->Instantiate(data);
        return fighter;
    }
    // Starts at height 0.5, above the 0.36 at which the landing test finds it resting, so it has
    // to fall first. It takes player number 1, and the copy takes 7, which keeps the two apart.
    PlayerInstance& Local(float x) {
        return Create(InstantiateLocalFighter(world, parts, {x, 0.5f, 0}),
                      FighterInitialData("me", 1, "NT"));
    }
    // Placed at standing height straight away. Team "NT" gives the remote fighter layer and a
    // separate hit box layer; a test passes another team to see both change.
    BasePlayerInstance& Remote(float x, const std::string& team = "NT") {
        return Create(InstantiateRemoteFighter(world, parts, {x, 0.36f, 0}),
                      FighterInitialData("other", 7, team));
    }
    void Seconds(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame. 0.05 s comes to about 3 frames,
        // and a division landing just under 3 would otherwise be cut to 2 and leave the trace test
        // a line short.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            world.Frame(kFrame);
        }
    }

    engine::World world;
    FighterTemplateParts parts;
};

// Both the component and its collider are dereferenced unchecked, so pass only a fighter that
// carries an OpponentController, as the copies do here.
engine::BoxCollider2D& HitBox(BasePlayerInstance& fighter) {
    return *fighter.GetGameObject().GetComponent<OpponentController>()->damageCollider;
}

TEST_F(TemplatesTest, TheCreationHandlerNamesAndConfiguresAFighterFromItsInitialData) {
    BasePlayerInstance& copy = Remote(3);
    EXPECT_EQ(copy.GetGameObject().Name(), "other");
    EXPECT_EQ(copy.NetworkID(), 7);
    EXPECT_FALSE(copy.IsNetworkClient());
    EXPECT_EQ(copy.GetGameObject().Layer(), PhysicsLayers::kRemoteFighter);
    EXPECT_TRUE(copy.GetGameObject().CompareTag("Proxy"));
    EXPECT_GT(copy.Attributes()->AttributePower(), 0);
    EXPECT_EQ(HitBox(copy).GetGameObject().Layer(), PhysicsLayers::kHitBox);
    // The hit box starts switched off; a strike's trigger turns it on, as the contact test shows.
    EXPECT_FALSE(HitBox(copy).Enabled());

    PlayerInstance& local = Local(-3);
    EXPECT_TRUE(local.IsNetworkClient());
    EXPECT_EQ(local.GetGameObject().Layer(), PhysicsLayers::kLocalFighter);
    EXPECT_TRUE(local.GetGameObject().CompareTag("Player"));
    EXPECT_EQ(ArenaFighters::Of(world).Live().size(), 2u);
}

TEST_F(TemplatesTest, ATeamCopyAndItsHitBoxGoToTheTeamsLayer) {
    BasePlayerInstance& copy = Remote(3, "T2");
    EXPECT_EQ(copy.GetGameObject().Layer(), PhysicsLayers::kTeam2Fighter);
    // Unlike the "NT" copy, whose body and hit box sit on two layers, a "T2" copy has both on the
    // one team layer.
    EXPECT_EQ(HitBox(copy).GetGameObject().Layer(), PhysicsLayers::kTeam2Fighter);
}

TEST_F(TemplatesTest, TheLocalFighterLandsAndACopysStrikesHurtItPerSecondOfContact) {
    PlayerInstance& local = Local(0);
    // The copy stands 0.45 to the right of the local fighter, and the flip to -1 turns its
    // striking side left, towards it.
    BasePlayerInstance& copy = Remote(0.45f);
    copy.ControllerTransform()->Flip(-1);
    // A second is enough for the fall from 0.5 to 0.36. Life is still 1 afterwards, so standing
    // this close costs nothing until a strike begins.
    Seconds(1);
    EXPECT_TRUE(local.Grounded);
    EXPECT_NEAR(local.GetTransform().Position().y, 0.36f, 0.02f);
    EXPECT_EQ(local.Health()->Life(), 1);

    copy.GetGameObject().GetComponent<OpponentController>()->OnChange("CO1");
    EXPECT_TRUE(HitBox(copy).Enabled());
    Seconds(1);
    copy.GetGameObject().GetComponent<OpponentController>()->OnChange("I");
    EXPECT_FALSE(HitBox(copy).Enabled());
    // Expected loss for one second of contact, as a share of a full life of 1. With power 20 and
    // defence 10 it would be 20 / 10 / 10 = 0.2. The tolerance of a tenth allows for about 6 of
    // the 60 frames.
    float perSecond =
        copy.Attributes()->AttributePower() / local.Attributes()->AttributeDefense() / 10;
    float lost = 1 - local.Health()->Life();
    EXPECT_NEAR(lost, perSecond, perSecond * 0.1f);
    // With the hit box off again, half a second more at the same distance must take nothing
    // further.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(1 - local.Health()->Life(), lost);
}

TEST_F(TemplatesTest, TheTraceWritesALinePerFrameWithEveryFighter) {
    std::filesystem::path file = std::filesystem::path(std::getenv("HOME")) / "trace.jsonl";
    PlayerInstance& local = Local(-1);
    BasePlayerInstance& copy = Remote(2);
    // The quotes and the backslash need escaping in JSON, and the byte 0xff can't occur in valid
    // UTF-8.
    copy.GetGameObject().SetName("a \"quoted\" \\ name \xff");
    {
        // The inner block ends the trace's life before the file is read back below.
        FrameTrace trace(world, file);
        ASSERT_TRUE(trace.IsOpen());
        Seconds(0.05f);
    }
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 3u);
    // Frames are numbered from 1, so the third line carries 3.
    EXPECT_EQ(lines[2]["frame"], 3);
    const nlohmann::json& fighters = lines[2]["fighters"];
    ASSERT_EQ(fighters.size(), 2u);
    // The local fighter was created first and comes first in the list, the copy second.
    EXPECT_EQ(fighters[0]["id"], local.NetworkID());
    EXPECT_EQ(fighters[0]["local"], true);
    EXPECT_EQ(fighters[0]["energy"], 0.0);
    // Text that is not UTF-8 is replaced, so the line stays JSON.
    EXPECT_EQ(fighters[1]["name"], "a \"quoted\" \\ name \xef\xbf\xbd");
    EXPECT_EQ(fighters[1]["local"], false);
    // A copy has none of the local fighter's own state.
    EXPECT_FALSE(fighters[1].contains("grounded"));
    EXPECT_EQ(lines[2]["techniques"], 0);
}

TEST_F(TemplatesTest, ATraceFileThatCannotBeWrittenIsRefused) {
    FrameTrace trace(world, "/nonexistent-folder/trace.jsonl");
    EXPECT_FALSE(trace.IsOpen());
    // Frames must still run with a trace that failed to open.
    Seconds(0.05f);
}

}  // namespace
