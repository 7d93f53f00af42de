/*
 * Checks what ends a technique on contact and what follows: the explosion, the finish callback and
 * what the touched body hears. Two tables drive the broad cases, a ball against bodies and two
 * players' techniques against each other; the remaining tests look at order within one step.
 * Scenes are set up already overlapping, so a single Frames(1) delivers the contacts. Pooled
 * objects and effects outlive a table row, so each row disables and hides what it used before the
 * next begins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/techniques/object_tags.h"
#include "client/techniques/technique_collider.h"
#include "engine/circle_collider.h"
#include "engine/game_object.h"
#include "technique_fixture.h"

namespace techtest {
namespace {

// What a still ball at the origin, fired by the owner fighter, meets in the next step.
enum class Meets { OwnerBody, OwnerHitBox, Proxy, Player, Ground, Wall };

// One row of the ball-against-body table. `hit` selects the expected explosion offset and is read
// only when `ends` is true; the other rows fill it with Other.
struct ContactCase {
    const char* name;
    Meets other;
    bool triggerOff;
    bool ignoreGround;
    bool ends;
    TechniqueHit hit;  // when it ends
};

// Bodies tagged as proxy or player count as fighters, the ground and untagged bodies as Other.
// ignoreGround spares bodies tagged as ground, so the untagged wall still ends the ball, while
// triggerOff spares the fighter and the ground alike. The owner carries the player tag too, so the
// tag alone cannot tell it from a target.
const ContactCase kContactCases[] = {
    {"its owner's body", Meets::OwnerBody, false, false, false, TechniqueHit::Other},
    {"a part of its owner", Meets::OwnerHitBox, false, false, false, TechniqueHit::Other},
    {"another player's body", Meets::Proxy, false, false, true, TechniqueHit::Fighter},
    {"the local player's body", Meets::Player, false, false, true, TechniqueHit::Fighter},
    {"the ground", Meets::Ground, false, false, true, TechniqueHit::Other},
    {"a wall", Meets::Wall, false, false, true, TechniqueHit::Other},
    {"the ground, ignoring ground", Meets::Ground, false, true, false, TechniqueHit::Other},
    {"a wall, ignoring ground", Meets::Wall, false, true, true, TechniqueHit::Other},
    {"a fighter, trigger off", Meets::Proxy, true, false, false, TechniqueHit::Other},
    {"the ground, trigger off", Meets::Ground, true, false, false, TechniqueHit::Other},
};

class ContactTest : public TechniqueWorld {
protected:
    // Returns the body the ball will meet, creating one unless the row is about the owner itself.
    // The 0.1 offsets are small enough for the body to overlap a ball at the origin.
    engine::GameObject& Place(Meets other, engine::GameObject& owner) {
        switch (other) {
            case Meets::OwnerBody:
                return owner;
            case Meets::OwnerHitBox:
                return Body("Untagged", {0, 0}, &owner);
            case Meets::Proxy:
                return Body(std::string(ObjectTags::kProxy), {0.1f, 0});
            case Meets::Player:
                return Body(std::string(ObjectTags::kPlayer), {0.1f, 0});
            case Meets::Ground:
                return Body(std::string(ObjectTags::kGround), {0.1f, 0});
            case Meets::Wall:
                return Body("Untagged", {0.1f, 0});
        }
        return owner;
    }
};

TEST_F(ContactTest, WhatABallEndsOnAndWhereItExplodes) {
    for (const ContactCase& c : kContactCases) {
        SCOPED_TRACE(c.name);
        TechniqueProperty ball = Ball();
        ball.collider.triggerOff = c.triggerOff;
        ball.collider.ignoreGround = c.ignoreGround;
        // The owner stands at the launch point in every row, so the ball overlaps it even when the
        // row is about another body. An owner wrongly counted would end the ball in rows that
        // expect it to live.
        engine::GameObject& owner = Body(std::string(ObjectTags::kPlayer), {0, 0});
        engine::GameObject& other = Place(c.other, owner);
        TechniqueRequest request = Request(ball, {0, 0});
        request.ownerInstanceId = TransformInstanceId(owner.GetTransform());
        TechniqueComponent* object = pool.RequestTechnique(request);
        Frames(1);

        EXPECT_EQ(!object->enable, c.ends);
        if (c.ends) {
            const engine::Vec2 offset = c.hit == TechniqueHit::Fighter
                                            ? ball.explosionSettings.playerOffset
                                            : ball.explosionSettings.position;
            ASSERT_EQ(Explosions().size(), 1u);
            ExpectNear(Explosions()[0], offset);
            EXPECT_EQ(object->Configuration()._techniqueCollider->hitPlayer,
                      c.hit == TechniqueHit::Fighter);
        } else {
            EXPECT_TRUE(Explosions().empty());
        }
        pool.DisableTechnique(*object);
        for (const auto& e : effects.objectData) {
            e->Hide();
        }
        // In the row for the owner's body, `other` and `owner` are the same object, so Destroy is
        // called on it twice.
        world.Destroy(other);
        world.Destroy(owner);
        Frames(1);
    }
}

struct TechniquesCase {
    const char* name;
    TechniqueDamageType a;
    TechniqueDamageType b;
    bool aEnds;
    bool bEnds;
};

// A small ball ends on an energy ball or a blast, which both fly on; two of the same type end each
// other. The mixed pair is listed both ways round, so the result cannot hang on which was launched
// first.
const TechniquesCase kTechniquesCases[] = {
    {"two energy balls", TechniqueDamageType::EnergyBall, TechniqueDamageType::EnergyBall, true,
     true},
    {"a small ball and an energy ball", TechniqueDamageType::SmallBall,
     TechniqueDamageType::EnergyBall, true, false},
    {"an energy ball and a small ball", TechniqueDamageType::EnergyBall,
     TechniqueDamageType::SmallBall, false, true},
    {"two small balls", TechniqueDamageType::SmallBall, TechniqueDamageType::SmallBall, true, true},
    {"a blast and a small ball", TechniqueDamageType::Blast, TechniqueDamageType::SmallBall, false,
     true},
};

TEST_F(ContactTest, TwoPlayersTechniquesMeetingEndByTheirDamageTypes) {
    for (const TechniquesCase& c : kTechniquesCases) {
        SCOPED_TRACE(c.name);
        TechniqueProperty a = Ball(c.a);
        TechniqueProperty b = Ball(c.b);
        TechniqueRequest mine = Request(a, {0, 0});
        TechniqueRequest theirs = Request(b, {0.2f, 0});
        theirs.owner = TechniqueOwner::OtherPlayer;
        theirs.facing = -1;
        TechniqueComponent* first = pool.RequestTechnique(mine);
        TechniqueComponent* second = pool.RequestTechnique(theirs);
        Frames(1);

        EXPECT_EQ(!first->enable, c.aEnds);
        EXPECT_EQ(!second->enable, c.bEnds);
        // Ending on a technique counts as ending on something that is not a fighter.
        std::vector<engine::Vec2> expected;
        if (c.aEnds) expected.push_back(a.explosionSettings.position);
        if (c.bEnds) {
            engine::Vec2 o = b.explosionSettings.position;
            // The second technique faces left from x = 0.2, so its offset is mirrored in x but not
            // in y: an offset of {0.05, 0.1} would put the explosion at {0.15, 0.1}.
            expected.push_back({0.2f - o.x, o.y});
        }
        std::vector<engine::Vec2> shown = Explosions();
        ASSERT_EQ(shown.size(), expected.size());
        for (const engine::Vec2& at : expected) {
            bool found = false;
            for (const engine::Vec2& s : shown) {
                found = found || ((s - at).Length() < 1e-4f);
            }
            EXPECT_TRUE(found) << at.x << "," << at.y;
        }
        for (TechniqueComponent* o : {first, second}) {
            pool.DisableTechnique(*o);
        }
        for (const auto& e : effects.objectData) {
            e->Hide();
        }
    }
}

// Plays the holder of a technique. On finish it notes how many effects are live at that moment,
// then gives the object back to the pool from inside the callback.
class OrderRecorder : public engine::Component, public ITechniqueFinish {
public:
    void OnFinishTechnique() override {
        ++calls;
        explosionsWhenCalled = effects->LiveCount();
        if (held) pool->DisableTechnique(*held);
    }
    EffectPooling* effects = nullptr;
    TechniquePooling* pool = nullptr;
    TechniqueComponent* held = nullptr;
    int calls = 0;
    // Starts at a number other than the expected 0, so a callback that did not run cannot pass for
    // one that ran before the explosion.
    size_t explosionsWhenCalled = 99;
};

TEST_F(ContactTest, AHeldTechniqueOnAWallFreesItsOwnerBeforeTheExplosionShows) {
    TechniqueProperty blast = Blast();
    blast.settings.move = false;
    auto& owner = world.CreateObject("owner").AddComponent<OrderRecorder>();
    owner.effects = &effects;
    owner.pool = &pool;
    TechniqueRequest request = Request(blast, {0, 0});
    request.onFinish = TechniqueFinishHook(owner, owner);
    // `held` is filled in when the request returns and the wall is added after that, so the
    // callback has an object to give back when it runs.
    owner.held = pool.RequestTechnique(request);
    Body("Untagged", {0.25f, 0});
    Frames(1);
    // One call, although the callback itself disables the object: giving it back must not announce
    // the finish a second time. The explosion must still appear after that.
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(owner.explosionsWhenCalled, 0u);
    EXPECT_FALSE(owner.held->enable);
    ASSERT_EQ(Explosions().size(), 1u);
}

// What a fighter's body hears of the techniques that touch it.
class BodyRecorder : public engine::Component {
public:
    std::vector<const TechniqueComponent*> entered;

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        if (const TechniqueComponent* t = TechniqueComponent::FromContact(other)) {
            entered.push_back(t);
        }
    }
};

TEST_F(ContactTest, TheTouchedBodyHearsTheBallThatEndedOnItWhicheverIsCalledFirst) {
    TechniqueProperty ball = Ball();
    // Contacts are called in the order the colliders were made: first a body older than the
    // ball's object, then, reusing that object, a body newer than it.
    for (const char* order : {"body first", "ball first"}) {
        SCOPED_TRACE(order);
        engine::GameObject& body = Body(std::string(ObjectTags::kProxy), {0.1f, 0});
        auto& recorder = body.AddComponent<BodyRecorder>();
        TechniqueComponent* object = Launch(ball, {0, 0});
        Frames(1);
        // The ball is already disabled, yet the body must have found the technique through the
        // contact. When the ball's callback runs first, the body hears of the contact after the
        // ball has ended, so the object's configuration has to stay readable.
        EXPECT_FALSE(object->enable);
        ASSERT_EQ(recorder.entered.size(), 1u);
        EXPECT_EQ(recorder.entered[0], object);
        EXPECT_FLOAT_EQ(recorder.entered[0]->Configuration().SpecialPower(), 20);
        world.Destroy(body);
        Frames(1);
    }
}

TEST_F(ContactTest, AFreedObjectReactsToNoLaterContactOfTheSameStep) {
    TechniqueProperty ball = Ball();
    TechniqueComponent* object = Launch(ball, {0, 0});
    // Bodies on both sides overlap the ball at once and give two contacts in one step. The first
    // ends it; the second would add another explosion if a disabled object still reacted.
    Body("Untagged", {0.1f, 0});
    Body("Untagged", {-0.1f, 0});
    Frames(1);
    EXPECT_FALSE(object->enable);
    EXPECT_EQ(Explosions().size(), 1u);
}

}  // namespace
}  // namespace techtest
