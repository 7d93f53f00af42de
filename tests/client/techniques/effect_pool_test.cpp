/*
 * Checks how pooled effects are placed, timed, hidden and reused. Most tests request effects from
 * the fixture's property, which has three sprite variants, and inspect the EffectConfiguration
 * that comes back. Once an effect is hidden, by its timer or by Hide(), a later request can get
 * the same object, so the tests compare returned pointers to tell reuse from a new object. Time
 * moves through Frames, at 0.02 s a frame.
 */
#include <gtest/gtest.h>

#include <array>

#include "client/techniques/effect_configuration_ui.h"
#include "engine/animator.h"
#include "engine/sprite_renderer.h"
#include "technique_fixture.h"

namespace techtest {
namespace {

class EffectPoolTest : public TechniqueWorld {
protected:
    EffectPoolTest() {
        charge.name = "test_charge";
        charge.type = EffectType::Other;
        charge.coolDown = 0.5f;
        charge.offset = {0.2f, 0.1f};
        for (int i = 0; i < 3; ++i) {
            std::string name = "test/charge_" + std::to_string(i);
            TestSprite(name);
            charge.data.push_back({name, ""});
        }
    }
    EffectProperty charge;
};

TEST_F(EffectPoolTest, TheOffsetFollowsTheDirectionOnBothAxesAndZeroCountsAsLeft) {
    struct Case {
        float direction;
        engine::Vec2 at;
        float scaleX;
    };
    // Direction 1 gives 1 + 0.2 and 1 + 0.1, and -1 subtracts both. Zero multiplies the offset
    // away, leaving {1, 1}, yet still takes the scale of -1.
    const Case cases[] = {{1, {1.2f, 1.1f}, 1}, {-1, {0.8f, 0.9f}, -1}, {0, {1, 1}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        EffectConfiguration* effect = effects.RequestEffect(charge, {1, 1}, c.direction, 0);
        ASSERT_TRUE(effect);
        ExpectNear(effect->Transform().Position().XY(), c.at);
        EXPECT_EQ(effect->Transform().LocalScale().x, c.scaleX);
        EXPECT_EQ(effect->Transform().LocalScale().y, 1);
        effect->Hide();
    }
}

TEST_F(EffectPoolTest, AnEffectShowsItsTimeAndItsObjectIsThenReused) {
    EffectConfiguration* first = effects.RequestEffect(charge, {}, 1, 0);
    Frames(15);  // 0.3 s
    EffectConfiguration* second = effects.RequestEffect(charge, {}, 1, 0);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(effects.LiveCount(), 2u);
    Frames(11);  // 0.52 s: the first is over
    EXPECT_FALSE(first->enable);
    EXPECT_FALSE(first->EffectObject().ActiveSelf());
    EXPECT_TRUE(second->enable);
    // The second effect started at 0.3 s, so 11 + 15 frames give it 0.52 s as well.
    Frames(15);
    EXPECT_EQ(effects.LiveCount(), 0u);
    EXPECT_EQ(effects.RequestEffect(charge, {}, 1, 0), first);
    EXPECT_EQ(effects.objectData.size(), 2u);
}

TEST_F(EffectPoolTest, AHideTimerOfAnEarlierUseNeverHidesTheReusedEffect) {
    EffectConfiguration* effect = effects.RequestEffect(charge, {}, 1, 0);
    Frames(10);
    effect->Hide();
    EffectProperty longer = charge;
    longer.coolDown = 2;
    ASSERT_EQ(effects.RequestEffect(longer, {}, 1, 0), effect);
    // 40 frames since the first request make 0.8 s, but the second use has had 0.6 s of its 2 s. A
    // timer left from the first use would have fired by now.
    Frames(30);  // past the first use's 0.5 s
    EXPECT_TRUE(effect->enable);
}

TEST_F(EffectPoolTest, TheRendererIndexPicksTheVariantAndABadOneShowsNothing) {
    EffectConfiguration* effect = effects.RequestEffect(charge, {}, 1, 2);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->_ui->spriteRenderer->GetSprite(), TestSprite("test/charge_2"));
    effect->Hide();
    // Three variants make 0 to 2 valid; -1 and 3 lie just outside and must return null without
    // leaving an effect live.
    for (int bad : {-1, 3}) {
        EXPECT_EQ(effects.RequestEffect(charge, {}, 1, bad), nullptr) << bad;
    }
    EXPECT_EQ(effects.LiveCount(), 0u);
}

TEST_F(EffectPoolTest, ARandomEffectComesFromTheFirstCategoryOfItsTypeEvenly) {
    std::array<EffectProperty, 3> hits;
    for (size_t i = 0; i < hits.size(); ++i) {
        hits[i].name = "hit" + std::to_string(i);
        hits[i].type = EffectType::Combat;
        std::string sprite = "test/hit_" + std::to_string(i);
        TestSprite(sprite);
        hits[i].data = {{sprite, ""}};
    }
    // This goes into a second category of the same type, with a sprite that none of the hits has:
    // a draw from it would leave `known` false.
    EffectProperty other = hits[0];
    other.data = {{"test/explosion", ""}};
    effects.effectDatabase.push_back({EffectType::Combat, {&hits[0], &hits[1], &hits[2]}});
    effects.effectDatabase.push_back({EffectType::Combat, {&other}});

    std::array<int, 3> seen{};
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        EffectConfiguration* effect = effects.RequestRandomEffect(EffectType::Combat, {}, 1);
        ASSERT_TRUE(effect);
        const auto& sprite = effect->_ui->spriteRenderer->GetSprite();
        bool known = false;
        for (size_t k = 0; k < hits.size(); ++k) {
            if (sprite == TestSprite("test/hit_" + std::to_string(k))) {
                ++seen[k];
                known = true;
            }
        }
        EXPECT_TRUE(known);
        effect->Hide();
    }
    for (int count : seen) {
        // An even draw expects 1000 of each. The tolerance of 150 is nearly six standard
        // deviations of about 26, so chance alone hardly fails it.
        EXPECT_NEAR(count, kDraws / 3, kDraws / 20);
    }
    EXPECT_EQ(effects.RequestRandomEffect(EffectType::Other, {}, 1), nullptr);
}

}  // namespace
}  // namespace techtest
