/*
 * Checks how the technique pool launches, ends and reuses its objects. The tests build a property,
 * launch it through the fixture's pool and end it either with DisableTechnique or by running
 * frames until a timer does so. The pool hands back the same pointer when it reuses an object, so
 * comparing pointers tells reuse from creation. A reused object still carries what its last launch
 * left on it, so several tests launch twice and check that place, mirroring, tags, layer and timer
 * belong to the second launch. LiveCount counts the objects that are out, while instantiatedList
 * keeps those made, free or not.
 */
#include <gtest/gtest.h>

#include "client/techniques/object_tags.h"
#include "client/techniques/technique_movement.h"
#include "engine/game_object.h"
#include "technique_fixture.h"

namespace techtest {
namespace {

using PoolTest = TechniqueWorld;

TEST_F(PoolTest, AThirdBallOutMakesAThirdObjectAndAllEndedTheFirstMadeIsReused) {
    TechniqueProperty ball = Ball();
    TechniqueComponent* first = Launch(ball, {0, 0});
    TechniqueComponent* second = Launch(ball, {2, 0});
    TechniqueComponent* third = Launch(ball, {4, 0});
    ASSERT_TRUE(first && second && third);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(pool.instantiatedList[0].data.size(), 3u);
    EXPECT_EQ(pool.LiveCount(), 3u);

    // The first made goes back last. A pool that handed out the object free for longest would pick
    // second next, but the launch below has to return first.
    pool.DisableTechnique(*second);
    pool.DisableTechnique(*third);
    pool.DisableTechnique(*first);
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_FALSE(first->Configuration().specialObject->ActiveSelf());

    EXPECT_EQ(Launch(ball), first);
    // Still three: the launch took a free object and made no fourth.
    EXPECT_EQ(pool.instantiatedList[0].data.size(), 3u);
}

TEST_F(PoolTest, EachTypeHasItsOwnObjects) {
    TechniqueProperty ball = Ball();
    TechniqueProperty blast = Blast();
    TechniqueComponent* b = Launch(ball);
    pool.DisableTechnique(*b);
    TechniqueComponent* beam = Launch(blast);
    ASSERT_TRUE(beam);
    EXPECT_NE(beam, b);
    // Entry 0 holds the balls and entry 1 the blasts. One in each shows that the free ball was not
    // given out for the blast.
    EXPECT_EQ(pool.instantiatedList[0].data.size(), 1u);
    EXPECT_EQ(pool.instantiatedList[1].data.size(), 1u);
}

TEST_F(PoolTest, ReturningAFreeObjectAgainChangesNothing) {
    TechniqueProperty ball = Ball();
    // A moving ball is entered in the dispatcher at launch, so its count shows whether the double
    // return left an entry behind or kept the next launch from adding exactly one.
    ball.settings.move = true;
    TechniqueComponent* object = Launch(ball);
    pool.DisableTechnique(*object);
    pool.DisableTechnique(*object);
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_EQ(pool.dispatcher->Count(), 0u);
    EXPECT_EQ(Launch(ball), object);
    EXPECT_EQ(pool.dispatcher->Count(), 1u);
}

TEST_F(PoolTest, ALaunchWithoutArtForItsColourIsRefused) {
    TechniqueProperty ball = Ball();
    TechniqueRequest request = Request(ball, {});
    for (int colour : {-1, 3, 1000}) {
        request.colorIndex = colour;
        EXPECT_EQ(pool.RequestTechnique(request), nullptr) << colour;
    }
    // A null property has to be caught before the art is looked up, since there is nothing to read
    // the art from.
    request.property = nullptr;
    EXPECT_EQ(pool.RequestTechnique(request), nullptr);
    EXPECT_EQ(pool.LiveCount(), 0u);
    // The refusal comes before an object is made, so a bad request does not grow the pool.
    EXPECT_TRUE(pool.instantiatedList[0].data.empty());
}

TEST_F(PoolTest, FacingLeftTheOffsetIsMirroredAndSoIsTheObjectWhichAReuseFacingRightUndoes) {
    TechniqueProperty ball = Ball();
    TechniqueRequest request = Request(ball, {3, 1});
    request.offset = {0.5f, 0.2f};
    request.facing = -1;
    TechniqueComponent* object = pool.RequestTechnique(request);
    engine::Transform& placed = object->Configuration().specialObject->GetTransform();
    // Facing -1 turns only the x offset: 3 - 0.5 = 2.5, while y stays 1 + 0.2 = 1.2. Facing right
    // gives 3 + 0.5 = 3.5 further down.
    ExpectNear(placed.Position().XY(), {2.5f, 1.2f});
    EXPECT_EQ(placed.LocalScale().x, -1);
    EXPECT_EQ(object->Configuration().ObjectScale(), -1);
    EXPECT_EQ(object->movement->MoveDirection(), (engine::Vec2{-1, 0}));

    pool.DisableTechnique(*object);
    request.facing = 1;
    // The reference placed is read again below, which only makes sense if the same object came
    // back; hence an assert.
    ASSERT_EQ(pool.RequestTechnique(request), object);
    ExpectNear(placed.Position().XY(), {3.5f, 1.2f});
    EXPECT_EQ(placed.LocalScale().x, 1);
}

TEST_F(PoolTest, ABallFliesTheFacingWayAndABlastHeadFliesAlongItsMirroredObject) {
    TechniqueProperty ball = Ball();
    ball.settings.move = true;
    TechniqueProperty blast = Blast();
    for (float facing : {1.0f, -1.0f}) {
        TechniqueRequest request = Request(ball, {0, 0});
        request.facing = facing;
        TechniqueComponent* b = pool.RequestTechnique(request);
        request.property = &blast;
        request.position = {0, 3};  // apart, or the two would end on each other
        TechniqueComponent* beam = pool.RequestTechnique(request);
        // A blast keeps the direction (1, 0) for both facings. Its head moves inside an object
        // mirrored by scale, so the same step goes left when the scale is -1. Turning the
        // direction as well would cancel the mirroring.
        EXPECT_EQ(beam->movement->MoveDirection(), (engine::Vec2{1, 0}));
        // Measured, as the head need not start at the launch position. The check below is then on
        // the distance alone, 5 * 0.2 = 1 unit to either side.
        engine::Vec2 headStart = beam->Configuration().HeadTransform().Position().XY();
        Frames(10);  // 0.2 s
        ExpectNear(b->Configuration().specialObject->GetTransform().Position().XY(),
                   {facing * 5 * 0.2f, 0});
        ExpectNear(beam->Configuration().HeadTransform().Position().XY(),
                   {headStart.x + facing * 5 * 0.2f, 3});
        // Both go back to the pool, so the pass facing left reuses the objects that flew right.
        pool.DisableTechnique(*b);
        pool.DisableTechnique(*beam);
    }
}

TEST_F(PoolTest, TagsAndLayerFollowTheOwnerAtEachLaunch) {
    TechniqueProperty ball = Ball();
    TechniqueRequest request = Request(ball, {});
    TechniqueComponent* object = pool.RequestTechnique(request);
    engine::GameObject& head = object->Configuration().HeadTransform().GetGameObject();
    EXPECT_TRUE(head.Tags().Has(ObjectTags::kPlayerTechnique));
    EXPECT_FALSE(head.Tags().Has(ObjectTags::kOpponentTechnique));
    EXPECT_EQ(head.Layer(), PhysicsLayers::kLocalTechnique);
    pool.DisableTechnique(*object);

    request.owner = TechniqueOwner::OtherPlayer;
    request.ownerLayer = PhysicsLayers::kTeam1Fighter;
    ASSERT_EQ(pool.RequestTechnique(request), object);
    EXPECT_TRUE(head.Tags().Has(ObjectTags::kOpponentTechnique));
    // The new tag alone would not be enough: an old one left on the reused object would mark it as
    // belonging to both sides.
    EXPECT_FALSE(head.Tags().Has(ObjectTags::kPlayerTechnique));
    EXPECT_EQ(head.Layer(), PhysicsLayers::kTeam1Technique);
}

TEST(TechniqueLayerTest, TeamsFirstThenLocalPlayerAgainstEveryoneElse) {
    struct Case {
        int ownerLayer;
        TechniqueOwner owner;
        int layer;
    };
    // Owner layers 13 and 12 give 22 and 21 whoever the owner is. Layers 0 and 19 have no team
    // here, so the owner decides: 10 for LocalPlayer, 16 for OtherPlayer. Plain numbers are used
    // so that a changed layer constant fails the test.
    const Case cases[] = {
        {13, TechniqueOwner::LocalPlayer, 22}, {13, TechniqueOwner::OtherPlayer, 22},
        {12, TechniqueOwner::LocalPlayer, 21}, {12, TechniqueOwner::OtherPlayer, 21},
        {0, TechniqueOwner::LocalPlayer, 10},  {0, TechniqueOwner::OtherPlayer, 16},
        {19, TechniqueOwner::LocalPlayer, 10}, {19, TechniqueOwner::OtherPlayer, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TechniqueLayer(c.ownerLayer, c.owner), c.layer)
            << "owner layer " << c.ownerLayer << ", local "
            << (c.owner == TechniqueOwner::LocalPlayer);
    }
}

// Notes the state at the moment of the call, which could not be told apart once the frame is over.
// It is both component and finish receiver, so a test passes it twice to TechniqueFinishHook.
class FinishRecorder : public engine::Component, public ITechniqueFinish {
public:
    void OnFinishTechnique() override {
        ++calls;
        // Also false when nothing is watched, so a test has to set watched before the call for the
        // answer to mean anything.
        objectWasOut = watched && watched->enable;
        explosionsShowing = effects ? effects->LiveCount() : 0;
    }
    int calls = 0;
    bool objectWasOut = false;
    size_t explosionsShowing = 0;
    TechniqueComponent* watched = nullptr;
    EffectPooling* effects = nullptr;
};

TEST_F(PoolTest, TheDestroyTimerReturnsWithoutExplosionThenNotifiesTheOwner) {
    TechniqueProperty blast = Blast();
    blast.settings.move = false;
    blast.destroySettings = {true, 0.5f, false};
    auto& owner = world.CreateObject("owner").AddComponent<FinishRecorder>();
    TechniqueRequest request = Request(blast, {});
    request.onFinish = TechniqueFinishHook(owner, owner);
    // The object is known only after the launch. Setting it here is early enough, because the
    // timer needs frames to run out.
    owner.watched = pool.RequestTechnique(request);
    owner.effects = &effects;
    Frames(24);  // 0.48 s
    EXPECT_EQ(pool.LiveCount(), 1u);
    EXPECT_EQ(owner.calls, 0);
    // Twenty-six frames make 0.52 s, just past the timer of 0.5 s. Checking at 0.5 s itself would
    // leave the result to float rounding.
    Frames(2);
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_EQ(owner.calls, 1);
    // The object was already back in the pool when the owner was told.
    EXPECT_FALSE(owner.objectWasOut);
    EXPECT_TRUE(Explosions().empty());
}

TEST_F(PoolTest, ATimerOfAnEarlierLaunchNeverEndsTheReusedObject) {
    TechniqueProperty shortLived = Ball();
    shortLived.destroySettings = {true, 0.5f, false};
    TechniqueProperty kept = Ball();
    TechniqueComponent* object = Launch(shortLived);
    Frames(10);
    pool.DisableTechnique(*object);  // ended early, by a contact or its owner
    ASSERT_EQ(Launch(kept), object);
    // The first launch's timer would have run out 0.3 s after the relaunch; these 0.8 s go well
    // past that.
    Frames(40);
    EXPECT_TRUE(object->enable);
}

TEST_F(PoolTest, ANotificationWhoseOwnerIsGoneIsNotCalled) {
    TechniqueProperty blast = Blast();
    blast.settings.move = false;
    blast.destroySettings = {true, 0.1f, false};
    auto& owner = world.CreateObject("owner").AddComponent<FinishRecorder>();
    TechniqueRequest request = Request(blast, {});
    request.onFinish = TechniqueFinishHook(owner, owner);
    TechniqueComponent* object = pool.RequestTechnique(request);
    // The reference owner must not be read after this, so the test checks only that the 0.1 s
    // timer still ends the object without its owner.
    world.Destroy(owner.GetGameObject());
    Frames(10);
    EXPECT_FALSE(object->enable);
}

TEST_F(PoolTest, AHolderTellsItsLaunchFromALaterOneOfTheSameObject) {
    TechniqueProperty ball = Ball();
    TechniqueComponent* object = Launch(ball);
    TechniqueUse held = TechniqueUse::Of(*object);
    EXPECT_TRUE(held.IsOut());
    pool.DisableTechnique(*object);
    EXPECT_FALSE(held.IsOut());
    ASSERT_EQ(Launch(ball), object);
    // The object is out again, but for another launch. A plain pointer could not tell the two
    // apart; the held use stays ended.
    EXPECT_FALSE(held.IsOut());
    EXPECT_TRUE(TechniqueUse::Of(*object).IsOut());
}

}  // namespace
}  // namespace techtest
