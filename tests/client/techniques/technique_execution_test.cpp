/*
 * Runs techniques through a whole fighter, from the request to the object in the scene. A start
 * spends energy, announces itself with a NetworkSpecial message and launches its object after the
 * technique's delay. A ball frees the fighter at the launch, while a blast keeps it busy until a
 * direction is pressed, the beam meets a wall or the launch finds no art. The second fixture feeds
 * relayed positions to a remote fighter, which reproduces the launch without announcing it.
 * Results are read from the pools, the recorded messages, the HUD and the fighter's flags.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_movement.h"
#include "client/fighter/controller_technique.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/fighter_assembly.h"
#include "client/fighter/opponent_technique.h"
#include "client/fighter/player_command.h"
#include "client/techniques/effect_configuration.h"
#include "client/techniques/effect_configuration_ui.h"
#include "client/techniques/effect_pooling.h"
#include "client/techniques/object_tags.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_configuration.h"
#include "client/techniques/technique_pooling.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/sprite_renderer.h"
#include "fighter/fighter_fixture.h"
#include "support/test_data_dir.h"

namespace {

using fighter_test::FighterFixture;

// Positions of the authored catalogue.
constexpr int kBall = 0;
constexpr int kSmall = 1;
constexpr int kBlast = 2;

// A HUD that also takes technique icons. Once it is set as the arena's HUD, the controller's
// selection changes arrive here, and the icons are kept in order of arrival.
class ButtonHud : public fighter_test::RecordingHud, public ITechniqueButton {
public:
    void OverrideTechniqueButton(const std::string& icon) override { icons.push_back(icon); }
    std::vector<std::string> icons;
};

class TechniqueExecutionTest : public ::testing::Test {
protected:
    TechniqueExecutionTest() {
        engine::GameObject& pools = world.CreateObject("pools");
        effects = &pools.AddComponent<EffectPooling>();
        effects->effectDatabase = testsupport::AuthoredContent().effectDatabase;
        pool = &pools.AddComponent<TechniquePooling>();
        // The assembly gave the fighter its controller; the fixture's gate records instead.
        controller = local->GetGameObject().GetComponent<ControllerTechnique>();
        // Without this the fighter would keep the recording gate, and calls made through the
        // fighter would not reach the controller under test.
        local->_controllerTechniques = controller;
        // The fighter's list: ball, small ball in colour 2, blast in colour 1.
        local->attributes->ConfigureTechnique({{kBall, 0}, {kSmall, 2}, {kBlast, 1}});
        local->arena.hud.Set(&hud);
    }

    // Looks up a position in the fighter's list, not in the catalogue. The constructor lists ball,
    // small ball and blast in catalogue order, so kBall, kSmall and kBlast serve for both; a test
    // that configures another list loses that match.
    const TechniqueCustomObject& Technique(int position) {
        return *local->Attributes()->GetTechnique(static_cast<size_t>(position));
    }
    float Cost(int position) { return Technique(position).MP()->Get(); }
    std::vector<fighter_test::SentProcedure> Specials() const {
        std::vector<fighter_test::SentProcedure> found;
        for (const auto& p : f.view.sent) {
            if (p.name == "NetworkSpecial") found.push_back(p);
        }
        return found;
    }
    // The objects out now, of either type.
    std::vector<TechniqueComponent*> Out() const {
        std::vector<TechniqueComponent*> out;
        for (const auto& list : pool->instantiatedList) {
            for (const auto& handle : list.data) {
                // Objects stay in the list after use, so `enable` decides what counts as out.
                // Empty handles are skipped first.
                if (handle && handle->enable) out.push_back(handle.Get());
            }
        }
        return out;
    }
    // Explosion effects showing now.
    int Explosions() const {
        int count = 0;
        for (const auto& handle : effects->objectData) {
            const EffectConfiguration* e = handle.Get();
            const auto& sprite = e->_ui->spriteRenderer->GetSprite();
            // Effects are told apart by the start of the sprite's name, so other effects are not
            // counted. A hidden explosion is still in objectData and is ruled out by `enable`.
            if (e->enable && sprite && sprite->name.starts_with("effect/explosion")) ++count;
        }
        return count;
    }
    engine::Vec2 PlacedAt(TechniqueComponent& object) {
        return object.Configuration().specialObject->GetTransform().Position().XY();
    }

    // Must be declared before `world` and `local`, which are initialised from it in declaration
    // order.
    FighterFixture f;
    engine::World& world = f.world;
    PlayerInstance* local = f.fighter;
    EffectPooling* effects = nullptr;
    TechniquePooling* pool = nullptr;
    ControllerTechnique* controller = nullptr;
    ButtonHud hud;
};

TEST_F(TechniqueExecutionTest, TheAnnouncementCarriesTheEnergyBeforeTheCost) {
    // Plenty of energy first, then exactly the cost, which must still be accepted and leaves 0.
    for (float energy : {10.0f, Cost(kBall)}) {
        SCOPED_TRACE(energy);
        local->ChargeEnergy = energy;
        f.view.sent.clear();
        controller->RequestTechnique();
        ASSERT_EQ(Specials().size(), 1u);
        EXPECT_FLOAT_EQ(Specials()[0].value, energy);
        EXPECT_EQ(Specials()[0].position, kBall);
        EXPECT_FLOAT_EQ(local->ChargeEnergy, energy - Cost(kBall));
        EXPECT_FLOAT_EQ(hud.energy, local->ChargeEnergy);
        EXPECT_TRUE(local->OnTechnique);
        EXPECT_EQ(f.Animation(), Technique(kBall).Property()->animation);
        f.Seconds(1.1f);  // launched, and the cool-down over
    }
}

TEST_F(TechniqueExecutionTest, ARefusedStartChangesNothing) {
    struct Case {
        const char* name;
        int technique;
        float energy;
        bool inTheAir;
    };
    // The first row is 0.01 short of the cost; the second has energy to spare but stands five
    // units up. The test does not put the fighter back down, so a row added after the airborne one
    // may start in the air.
    const Case cases[] = {
        {"less energy than the cost", kBall, Cost(kBall) - 0.01f, false},
        {"a ground technique in the air", kBlast, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inTheAir) {
            local->GetGameObject().GetComponent<engine::Rigidbody2D>()->SetPosition({0, 5});
        }
        local->ChargeEnergy = c.energy;
        f.view.sent.clear();
        controller->RequestTechnique(c.technique);
        EXPECT_FALSE(local->OnTechnique);
        EXPECT_FLOAT_EQ(local->ChargeEnergy, c.energy);
        EXPECT_TRUE(Specials().empty());
        // Launches are delayed, so a start wrongly accepted would show its object only after a
        // wait.
        f.Seconds(1);
        EXPECT_TRUE(Out().empty());
    }
}

TEST_F(TechniqueExecutionTest, TheObjectComesAfterTheDelayAtTheOffsetMirroredByTheFacing) {
    local->ControllerTransform()->Flip(-1);
    local->ChargeEnergy = 10;
    engine::Vec2 at = local->ControllerTransform()->Pos();
    controller->RequestTechnique(kBall);
    const float delay = Technique(kBall).Time();
    // Two probes around the delay: 0.05 s before it nothing is out and the fighter is busy, then
    // four frames carry the clock past it.
    f.Seconds(delay - 0.05f);
    EXPECT_TRUE(Out().empty());
    EXPECT_TRUE(local->OnTechnique);
    f.Frames(4);
    std::vector<TechniqueComponent*> out = Out();
    ASSERT_EQ(out.size(), 1u);
    engine::Vec2 offset = Technique(kBall).Offset();
    engine::Vec2 placed = PlacedAt(*out[0]);
    // Flying left since its launch, a few frames ago.
    EXPECT_LT(placed.x, at.x - offset.x + 1e-4f);
    // Allows half a unit of flight since the launch. With a positive x offset, an object placed
    // without mirroring would lie to the right of the fighter and fail the upper bound above.
    EXPECT_GT(placed.x, at.x - offset.x - 0.5f);
    EXPECT_NEAR(placed.y, at.y + offset.y, 1e-4f);
    EXPECT_EQ(out[0]->Configuration().PlayerNetworkId(), local->NetworkID());
    EXPECT_FLOAT_EQ(out[0]->Configuration().SpecialPower(), local->Attributes()->AttributePower());
    engine::GameObject& head = out[0]->Configuration().HeadTransform().GetGameObject();
    EXPECT_TRUE(head.Tags().Has(ObjectTags::kPlayerTechnique));
    EXPECT_EQ(head.Layer(), PhysicsLayers::kLocalTechnique);
    // Not held: the fighter is free at the launch.
    EXPECT_FALSE(local->OnTechnique);
    EXPECT_FALSE(local->OnTechniqueCallback);
    EXPECT_EQ(f.Animation(), ControllerTechnique::kGroundTrigger);
}

TEST_F(TechniqueExecutionTest, TheCoolDownHoldsBackBallsButNotSmallBalls) {
    // The starts run like this: a ball at 0 s; at 0.5 s a second ball is refused and a small ball
    // accepted; at 1.05 s a ball is refused; at 1.55 s, 1.05 s after the small ball, a ball is
    // accepted. The fighter is free at both refusals, so being busy is not what refuses them.
    local->ChargeEnergy = 10;
    controller->RequestTechnique(kBall);
    f.Seconds(0.5f);
    ASSERT_FALSE(local->OnTechnique);
    controller->RequestTechnique(kBall);
    EXPECT_FALSE(local->OnTechnique);
    controller->RequestSmallBlast();
    EXPECT_TRUE(local->OnTechnique);
    f.Seconds(0.55f);
    ASSERT_FALSE(local->OnTechnique);
    // 1.05 s after the first start, 0.55 s after the small ball's.
    controller->RequestTechnique(kBall);
    EXPECT_FALSE(local->OnTechnique);
    f.Seconds(0.5f);
    controller->RequestTechnique(kBall);
    EXPECT_TRUE(local->OnTechnique);
    // Two balls and one small ball; the two refused tries sent nothing.
    EXPECT_EQ(Specials().size(), 3u);
}

TEST_F(TechniqueExecutionTest, TheSmallBlastAnnouncesItsOwnPositionAndKeepsTheSelection) {
    local->ChargeEnergy = 10;
    controller->RequestSmallBlast();
    ASSERT_EQ(Specials().size(), 1u);
    // The small ball's place in the list, 1, goes out while the selection stays at 0, so a plain
    // RequestTechnique() afterwards still means the ball.
    EXPECT_EQ(Specials()[0].position, kSmall);
    EXPECT_EQ(controller->techniqueIndex, 0);
    f.Seconds(0.3f);
    std::vector<TechniqueComponent*> out = Out();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->Configuration().Property()->damageType, TechniqueDamageType::SmallBall);
}

TEST_F(TechniqueExecutionTest, WithoutASmallBallTheSmallBlastDoesNothing) {
    // Leaves the ball at position 0 and the blast at 1. Energy is plentiful, so a lack of it
    // cannot be what stops the start.
    local->attributes->ConfigureTechnique({{kBall, 0}, {kBlast, 0}});
    local->ChargeEnergy = 10;
    controller->RequestSmallBlast();
    EXPECT_FALSE(local->OnTechnique);
    EXPECT_TRUE(Specials().empty());
}

TEST_F(TechniqueExecutionTest, ChangingTheSelectionWrapsAndShowsItsIcon) {
    std::vector<int> selected;
    for (int i = 0; i < 4; ++i) {
        controller->ChangeTechnique();
        selected.push_back(controller->techniqueIndex);
    }
    // Three entries, starting from 0: the third change wraps 2 back to 0. That is why icons[1]
    // belongs to the blast at index 2 and icons[2] to the ball at index 0.
    EXPECT_EQ(selected, (std::vector<int>{1, 2, 0, 1}));
    ASSERT_EQ(hud.icons.size(), 4u);
    EXPECT_EQ(hud.icons[1], Technique(kBlast).Property()->icon);
    EXPECT_EQ(hud.icons[2], Technique(kBall).Property()->icon);

    // An empty list has no next entry to wrap to; the selection, at 1 after the loop, must read 0
    // after the change.
    local->attributes->ConfigureTechnique({});
    controller->ChangeTechnique();
    EXPECT_EQ(controller->techniqueIndex, 0);
}

TEST_F(TechniqueExecutionTest, AnUnknownIndexIsRefusedAndTheSelectionKept) {
    local->ChargeEnergy = 10;
    // Set to 1 and not left at 0, so that a refusal which reset the selection would be noticed.
    controller->techniqueIndex = 1;
    // -1 and 3 are the neighbours of the valid range 0 to 2. INT_MAX catches arithmetic done on
    // the index before its range is checked.
    for (int index : {-1, 3, INT_MAX}) {
        controller->RequestTechnique(index);
        EXPECT_EQ(controller->techniqueIndex, 1) << index;
    }
    EXPECT_FALSE(local->OnTechnique);
    EXPECT_TRUE(Specials().empty());
}

TEST_F(TechniqueExecutionTest, PressingADirectionEndsAHeldBeamAndWalksThatWay) {
    local->ChargeEnergy = 10;
    controller->RequestTechnique(kBlast);
    // By 0.1 s after the launch a ball would have freed the fighter; the held blast keeps both
    // flags set.
    f.Seconds(Technique(kBlast).Time() + 0.1f);
    ASSERT_TRUE(local->OnTechnique);
    ASSERT_TRUE(local->OnTechniqueCallback);
    ASSERT_EQ(Out().size(), 1u);
    local->Controller()->OnMovement(1);
    // No frame runs between OnMovement and these checks, so the beam has to end within that call.
    // It ends without an explosion, unlike a beam that meets a wall.
    EXPECT_TRUE(Out().empty());
    EXPECT_EQ(Explosions(), 0);
    EXPECT_FALSE(local->OnTechnique);
    EXPECT_FALSE(local->OnTechniqueCallback);
    EXPECT_EQ(local->ControllerMovement()->Direction(), 1);
}

TEST_F(TechniqueExecutionTest, AHeldBeamThatMeetsAWallFreesTheFighterAndExplodes) {
    engine::GameObject& wall = world.CreateObject("wall");
    // The wall is 0.5 wide around x = 3, so its near face is at 2.75. The head covers about half a
    // unit in the first 0.05 s after the launch and about 4 more in the next 0.4 s, which is
    // enough to get there.
    wall.GetTransform().SetPosition({3, 0.5f, 0});
    wall.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 3});
    local->ChargeEnergy = 10;
    controller->RequestTechnique(kBlast);
    f.Seconds(Technique(kBlast).Time() + 0.05f);
    ASSERT_TRUE(local->OnTechniqueCallback);
    EXPECT_EQ(Explosions(), 0);
    f.Seconds(0.4f);  // at 10 units a second the head reaches the wall
    EXPECT_TRUE(Out().empty());
    EXPECT_FALSE(local->OnTechnique);
    EXPECT_FALSE(local->OnTechniqueCallback);
    EXPECT_TRUE(controller->instantiateData.empty());
    EXPECT_EQ(Explosions(), 1);
}

TEST_F(TechniqueExecutionTest, AHeldLaunchThatFindsNoArtLeavesTheFighterFree) {
    // No variant exists at colour index 99, so the launch yields no object. It must still clear
    // the held state, since there will be no object to report a finish later.
    local->attributes->OverrideTechniqueColor(99);
    local->ChargeEnergy = 10;
    controller->RequestTechnique(kBlast);
    f.Seconds(Technique(kBlast).Time() + 0.05f);
    EXPECT_TRUE(Out().empty());
    EXPECT_FALSE(local->OnTechnique);
    EXPECT_FALSE(local->OnTechniqueCallback);
}

// Adds a remote fighter whose starts arrive as positions from the network. Its list is ball,
// blast, ball, so position 1 is the blast here although kBlast is 2; these tests therefore pass
// plain positions to it.
class OpponentTechniqueTest : public TechniqueExecutionTest {
protected:
    OpponentTechniqueTest() : remote(f.RemoteFighter()) {
        reproduction = remote.GetGameObject().GetComponent<OpponentTechnique>();
        const RaceProperty& human =
            *testsupport::AuthoredContent().customDatabase.GetRace(Race::Human);
        remote.attributes->ConfigureCustomCharacter(human, Race::Human, Transformation::Good);
        remote.attributes->ConfigureAttribute(
            *human.GetTransformationProperty(Transformation::Good)->GetMultipler(0));
        remote.NetworkID(7);
        // Ball, blast, and a ball whose colour index has no art.
        remote.attributes->ConfigureTechnique({{kBall, 1}, {kBlast, 0}, {kBall, 99}});
    }
    BasePlayerInstance& remote;
    OpponentTechnique* reproduction = nullptr;
};

TEST_F(OpponentTechniqueTest, ARelayedStartReproducesTheTechniqueFromTheRemoteFighter) {
    remote.ControllerTransform()->Flip(-1);
    engine::Vec2 at = remote.ControllerTransform()->Pos();
    // The argument is a position in the remote fighter's own list. Nothing comes out at once,
    // because the launch waits for the technique's delay as it does for the local fighter.
    remote.NetworkPlayer()->OnNetworkSpecial(0);
    EXPECT_TRUE(Out().empty());
    f.Seconds(remote.Attributes()->GetTechnique(0)->Time() + 0.02f);
    std::vector<TechniqueComponent*> out = Out();
    ASSERT_EQ(out.size(), 1u);
    TechniqueConfiguration& object = out[0]->Configuration();
    EXPECT_EQ(object.PlayerNetworkId(), 7);
    EXPECT_FLOAT_EQ(object.SpecialPower(), remote.Attributes()->AttributePower());
    EXPECT_EQ(object.ObjectScale(), -1);
    EXPECT_TRUE(object.HeadTransform().GetGameObject().Tags().Has(ObjectTags::kOpponentTechnique));
    EXPECT_EQ(object.HeadTransform().GetGameObject().Layer(), PhysicsLayers::kOpponentTechnique);
    EXPECT_NEAR(reproduction->positionReference.x, at.x, 1e-4f);
    EXPECT_FALSE(reproduction->OnTechniqueCallback);
    // No cost, no announcement, no animation of its own: those come by their own messages.
    EXPECT_TRUE(Specials().empty());
}

TEST_F(OpponentTechniqueTest, AnotherPlayersBadPositionOrColourIsSkipped) {
    // Four positions outside the list of three, then 2, which is in range but has the colour
    // without art. None may show even a starting effect, and the wait after the loop would reveal
    // a delayed launch.
    for (int position : {-1, 3, INT_MAX, INT_MIN, 2}) {
        remote.NetworkPlayer()->OnNetworkSpecial(position);
        EXPECT_EQ(effects->LiveCount(), 0u) << position;
    }
    f.Seconds(1);
    EXPECT_TRUE(Out().empty());
}

TEST_F(OpponentTechniqueTest, HeldReproductionsEndTogetherButNeverSomeoneElsesObject) {
    const float delay = remote.Attributes()->GetTechnique(1)->Time() + 0.02f;
    remote.NetworkPlayer()->OnNetworkSpecial(1);
    f.Seconds(delay);
    // Apart, or the two beams would end on each other.
    remote.GetTransform().SetPosition({4, 3, 0});
    remote.NetworkPlayer()->OnNetworkSpecial(1);
    f.Seconds(delay);
    ASSERT_EQ(Out().size(), 2u);
    EXPECT_TRUE(reproduction->OnTechniqueCallback);
    EXPECT_EQ(reproduction->instantiateData.size(), 2u);

    // The first one ends on its own and goes out again for the local fighter.
    TechniqueComponent* first = reproduction->instantiateData[0].object.Get();
    // The pool gives this same object to the local blast below. The remote fighter launched it
    // earlier, so ending its techniques by object alone would take the local fighter's beam away.
    pool->DisableTechnique(*first);
    local->ChargeEnergy = 10;
    controller->RequestTechnique(kBlast);
    f.Seconds(Technique(kBlast).Time() + 0.02f);
    ASSERT_TRUE(first->enable);
    ASSERT_TRUE(first->Configuration().HeadTransform().GetGameObject().Tags().Has(
        ObjectTags::kPlayerTechnique));

    reproduction->FinishTechniqueWithDelay();
    // The probes sit 0.1 s before and 0.1 s after networkDelay. At the first, the two objects out
    // are the remote fighter's second beam and the local beam in the reused object; at the second,
    // just the local one may remain.
    f.Seconds(reproduction->networkDelay - 0.1f);
    EXPECT_EQ(Out().size(), 2u);
    f.Seconds(0.2f);
    EXPECT_FALSE(reproduction->OnTechniqueCallback);
    EXPECT_TRUE(reproduction->instantiateData.empty());
    std::vector<TechniqueComponent*> out = Out();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], first);
}

TEST_F(OpponentTechniqueTest, AFighterRemovedBeforeTheDelayLaunchesNothing) {
    remote.NetworkPlayer()->OnNetworkSpecial(0);
    // The launch is already pending when the fighter goes. The second that follows outlasts the
    // ball's delay, so a launch that outlived its fighter would show up in Out().
    DestroyFighter(remote);
    f.Seconds(1);
    EXPECT_TRUE(Out().empty());
}

}  // namespace
