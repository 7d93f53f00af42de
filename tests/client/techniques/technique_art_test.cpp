/*
 * Checks what a technique object looks like once the pool has dressed it for a request. The tests
 * build a ball or blast property, launch it, and cast the object's art to its concrete class to
 * read the renderers. DisableTechnique gives the object back, and the next request can dress the
 * same one again, so whatever an earlier use left on it would show.
 */
#include <gtest/gtest.h>

#include "client/techniques/basic_special_art.h"
#include "client/techniques/complex_special_art.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/sprite_renderer.h"
#include "engine/trail_renderer.h"
#include "technique_fixture.h"

namespace techtest {
namespace {

using SpecialArtTest = TechniqueWorld;

TEST_F(SpecialArtTest, ABallDrawsTheVariantOfItsColourAtTheAssetsLayer) {
    TechniqueProperty ball = Ball();
    ball.layer = 5;
    for (int colour : {0, 2}) {
        TechniqueRequest request = Request(ball, {});
        request.colorIndex = colour;
        TechniqueComponent* object = pool.RequestTechnique(request);
        auto* art = dynamic_cast<BasicSpecialArt*>(object->art);
        ASSERT_TRUE(art);
        EXPECT_EQ(art->BaseRenderer()->GetSprite(), TestSprite(ball.artConfig[colour].baseSprite));
        EXPECT_EQ(art->BaseRenderer()->SortingOrder(), 5);
        // Without a controller the still sprite shows.
        EXPECT_FALSE(art->animator->Enabled());
        pool.DisableTechnique(*object);
    }
}

TEST_F(SpecialArtTest, AVariantWithAControllerAnimatesAndOneWithoutStandsStill) {
    // The generated art's controller.
    engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
    TechniqueProperty ball = Ball();
    ball.artConfig[1].animation = "technique/ball_blue";
    TechniqueRequest request = Request(ball, {});
    request.colorIndex = 1;
    TechniqueComponent* object = pool.RequestTechnique(request);
    auto* art = dynamic_cast<BasicSpecialArt*>(object->art);
    ASSERT_TRUE(art && art->animator->Controller());
    EXPECT_TRUE(art->animator->Enabled());
    EXPECT_EQ(art->animator->Controller()->Name(), "technique/ball_blue");
    pool.DisableTechnique(*object);

    // Colour 0 names no animation, so the reused object must have its animator switched off, or it
    // would go on playing the blue ball.
    request.colorIndex = 0;
    ASSERT_EQ(pool.RequestTechnique(request), object);
    EXPECT_FALSE(art->animator->Enabled());
    // The roots are set through a static call and outlast this test's objects, so they are emptied
    // again for the tests that follow.
    engine::Resources::SetRoots({});
}

TEST_F(SpecialArtTest, ABlastDressesHeadAndTrailAndPutsItsHeadAtTheStart) {
    TechniqueProperty blast = Blast();
    TechniqueRequest request = Request(blast, {1, 0});
    request.colorIndex = 2;
    TechniqueComponent* object = pool.RequestTechnique(request);
    auto* art = dynamic_cast<ComplexSpecialArt*>(object->art);
    ASSERT_TRUE(art);
    EXPECT_EQ(art->BaseRenderer()->GetSprite(), TestSprite("test/ball_2"));
    EXPECT_EQ(art->headSpriteRenderer->GetSprite(), TestSprite("test/blast_head_2"));
    ASSERT_TRUE(art->trailRenderer->texture);
    // The trail holds a texture and not a sprite, so the variant is recognised by its width.
    EXPECT_EQ(art->trailRenderer->texture->Width(), TestSprite("test/blast_trail_2")->width);
    EXPECT_EQ(art->trailRenderer->startWidth, 0.3f);
    EXPECT_EQ(art->trailRenderer->endWidth, 0.1f);
    EXPECT_EQ(art->trailRenderer->SortingOrder(), ComplexSpecialArt::kTrailSortingOrder);
    // The position is local, so the launch point {1, 0} does not enter into the 0.25.
    EXPECT_NEAR(object->Configuration().HeadTransform().LocalPosition().x, 0.25f, 1e-6f);
}

TEST_F(SpecialArtTest, AReusedBlastShowsNoTrailOfItsPreviousLaunch) {
    TechniqueProperty blast = Blast();
    TechniqueComponent* object = Launch(blast, {0, 0});
    auto* art = dynamic_cast<ComplexSpecialArt*>(object->art);
    ASSERT_TRUE(art);
    EXPECT_EQ(art->trailRenderer->time, ComplexSpecialArt::kTrailLifetime);
    Frames(20);
    // Makes sure there is a trail to lose; with no points here the check after the reuse would
    // prove nothing.
    EXPECT_GT(art->trailRenderer->PointCount(), 10u);
    pool.DisableTechnique(*object);

    // The second launch starts elsewhere, so a point kept from the first would stretch the trail
    // across the gap between the two places.
    ASSERT_EQ(Launch(blast, {-4, 2}), object);
    Frames(1);
    // One point: where the head is now, none from the beam drawn before.
    EXPECT_EQ(art->trailRenderer->PointCount(), 1u);
}

}  // namespace
}  // namespace techtest
