/*
 * Follows art from its files to the picture. Atlas descriptions are loaded or rejected,
 * SpriteLibrary finds sprites under the resource roots or among shared atlases, and headless
 * application runs write screenshots whose pixels are compared. The last test skips the picture
 * and inspects the draw list for trails and backgrounds. Most scenes use the same tiny red and
 * green atlas, written to a scratch folder. The resource roots are static, so tests that set them
 * clear them again at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/application.h"
#include "engine/background_renderer.h"
#include "engine/camera.h"
#include "engine/render_system.h"
#include "engine/resources.h"
#include "engine/shared_atlases.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/trail_renderer.h"
#include "engine/world.h"
#include "media_fixtures.h"

namespace engine {
namespace {

using testing::kBlue;
using testing::kGreen;
using testing::kRed;

// The size checks leave the function on failure, so no pixel outside the image is read. Alpha is
// not compared.
void ExpectPixel(const Image& image, int x, int y, Color32 want, int tolerance = 3) {
    SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
    ASSERT_LT(x, image.width);
    ASSERT_LT(y, image.height);
    Color32 got = image.At(x, y);
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

// Looks the sprite up in the world's own library, so the atlas must be within its reach before the
// call. The object is named after the sprite, and the returned renderer lets the caller adjust
// scale, colour or visibility.
SpriteRenderer& AddSprite(World& world, const char* sprite, Vec3 at, int order) {
    GameObject& o = world.CreateObject(sprite);
    o.GetTransform().SetPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(SpriteLibrary::Of(world).Find(sprite));
    r.SetSortingOrder(order);
    return r;
}

TEST(Atlas, LoadsSpritesWithTheirRectanglesAndPivots) {
    testing::ScratchFolder folder;
    auto sprites = LoadAtlas(testing::WriteTestAtlas(folder.Path()));
    ASSERT_TRUE(sprites);
    ASSERT_EQ(sprites->size(), 3u);
    const Sprite& green = *(*sprites)[1];
    EXPECT_EQ(green.name, "green");
    EXPECT_EQ(green.x, 2);
    EXPECT_EQ(green.WorldWidth(), 1);
    // The sprite starts at pixel 2 of 4 and is 2 wide, so it covers the right half of the texture.
    // At 2 pixels a unit it is one unit wide.
    EXPECT_EQ(green.UvRect(), (Rect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(green.texture->Pixels().At(2, 0), kGreen);
}

TEST(Atlas, RejectsBrokenDescriptions) {
    struct Case {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        {"not json", "{"},
        {"no sprites", R"({"image": "test.png"})"},
        {"missing image", R"({"image": "none.png", "sprites": []})"},
        {"image outside the folder", R"({"image": "../test.png", "sprites": []})"},
        {"sprite outside the image",
         R"({"image": "test.png", "sprites": [{"name": "a", "x": 3, "y": 0, "w": 2, "h": 2}]})"},
        {"sprite without size", R"({"image": "test.png", "sprites": [{"name": "a", "x": 0}]})"},
        {"zero pixels per unit", R"({"image": "test.png", "pixelsPerUnit": 0, "sprites": []})"},
    };
    testing::ScratchFolder folder;
    // Puts a valid test.png in the folder, so the cases that name it fail for their description
    // and not for a missing picture.
    testing::WriteTestAtlas(folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WriteText(folder.Path() / "broken.atlas.json", c.json);
        EXPECT_FALSE(LoadAtlas(folder.Path() / "broken.atlas.json"));
    }
}

// The fixed frame time makes a run independent of the real clock, and the frame limit ends it when
// nothing else does.
ApplicationOptions HeadlessRun(int width, int height, int frames) {
    ApplicationOptions options;
    options.mode = WindowMode::Headless;
    options.width = width;
    options.height = height;
    options.frameLimit = frames;
    options.fixedFrameSeconds = 1.0f / 60;
    return options;
}

// A 200x100 picture: the camera shows 2 units of height, so 50 pixels a unit, and the
// world origin lies at pixel (100, 50).
TEST(Screenshot, AHeadlessSceneIsWrittenWithItsSpritesInOrder) {
    testing::ScratchFolder folder;
    World world;
    ASSERT_TRUE(SpriteLibrary::Of(world).AddAtlas(testing::WriteTestAtlas(folder.Path())));
    Application app(world, HeadlessRun(200, 100, 3));

    auto& camera = world.CreateObject("Camera").AddComponent<Camera>();
    // This is half the visible height, so 1 shows two units.
    camera.orthographicSize = 1;
    camera.background = {0, 0, 1, 1};
    // In pixels, the red sprite spans x from 25 to 75, the upper green one 50 to 100 and the lower
    // green one 0 to 50. The samples at 20, 35 and 60 each fall where a different one of them
    // shows.
    AddSprite(world, "red", {-1, 0, 0}, 0);
    AddSprite(world, "green", {-0.5f, 0, 0}, 1);   // over the red one
    AddSprite(world, "green", {-1.5f, 0, 0}, -1);  // under it
    // Two units wide around x = 1, it fills pixels 100 to 200. The negative scale swaps its
    // halves, so green lies on the left.
    AddSprite(world, "pair", {1, 0, 0}, 0).GetTransform().SetLocalScale({-1, 1, 1});
    AddSprite(world, "red", {0, 0.75f, 0}, 5).SetColor({1, 1, 1, 0.5f});
    // If it were drawn, it would cover pixels 100 to 150 near the bottom edge, so the sample at
    // (125, 95) would be green instead of the blue background.
    AddSprite(world, "green", {0.5f, -0.9f, 0}, 9).SetEnabled(false);

    PresentWorld(app, world);
    app.ScheduleScreenshot(folder.Path() / "shot.png", 2);
    EXPECT_EQ(app.Run(), 0);
    auto shot = LoadImageFile(folder.Path() / "shot.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 200);
    ASSERT_EQ(shot->height, 100);
    ExpectPixel(*shot, 100, 90, kBlue);
    ExpectPixel(*shot, 35, 50, kRed);     // red over the lower green
    ExpectPixel(*shot, 20, 50, kGreen);   // the lower green beside it
    ExpectPixel(*shot, 60, 50, kGreen);   // the upper green over the red
    ExpectPixel(*shot, 110, 45, kGreen);  // the mirrored pair shows green on the left
    ExpectPixel(*shot, 190, 45, kRed);
    ExpectPixel(*shot, 100, 20, {128, 0, 127, 255}, 4);  // half-transparent red over blue
    ExpectPixel(*shot, 125, 95, kBlue);                  // the hidden sprite
}

TEST(SpriteLibrary, ArtFollowsTheResourceRootsAndForgetsMisses) {
    testing::ScratchFolder first;
    testing::ScratchFolder second;
    std::filesystem::create_directories(first.Path() / "art");
    std::filesystem::create_directories(second.Path() / "art");
    testing::WriteTestAtlas(second.Path() / "art");
    World world;
    SpriteLibrary& sprites = SpriteLibrary::Of(world);

    Resources::SetRoots({first.Path()});
    // This miss must not be remembered, or the atlas written next would stay unseen.
    EXPECT_EQ(sprites.Find("red"), nullptr);
    testing::WriteTestAtlas(first.Path() / "art");
    const auto red = sprites.Find("red");
    ASSERT_TRUE(red);  // the atlas that appeared is read at the next lookup
    EXPECT_EQ(sprites.Find("green")->texture, red->texture);

    // After a change of roots the same name must lead to the new folder's art. The test still
    // holds the first sprite, so the two textures can be compared.
    Resources::SetRoots({second.Path()});
    const auto otherRed = sprites.Find("red");
    ASSERT_TRUE(otherRed);
    EXPECT_NE(otherRed->texture, red->texture);

    // Sprites added by hand come first, and only in their own world, which reads the art
    // for itself.
    auto own = Sprite::FromTexture(red->texture, 100, "red");
    // Has the same name as the sprite in the folder and must win over it.
    sprites.Add(own);
    EXPECT_EQ(sprites.Find("red"), own);
    World other;
    const auto othersRed = SpriteLibrary::Of(other).Find("red");
    ASSERT_TRUE(othersRed);
    EXPECT_NE(othersRed, own);
    EXPECT_NE(othersRed, otherRed);
    Resources::SetRoots({});
}

TEST(SpriteLibrary, AnAtlasPictureIsReadOnlyWhenOneOfItsSpritesIsAskedFor) {
    testing::ScratchFolder root;
    std::filesystem::path art = root.Path() / "art";
    std::filesystem::create_directories(art);
    testing::WriteTestAtlas(art);
    testing::WriteText(art / "other.atlas.json", R"({"image": "other.png",
        "sprites": [{"name": "dot", "x": 0, "y": 0, "w": 1, "h": 1}]})");
    // Overwrites the second atlas's picture with a single pixel of the given colour, so the colour
    // found later tells when the file was read.
    auto paint = [&](Color32 color) {
        Image dot(1, 1);
        dot.At(0, 0) = color;
        SavePng(dot, art / "other.png");
    };
    paint(kBlue);
    World world;
    SpriteLibrary& sprites = SpriteLibrary::Of(world);
    Resources::SetRoots({root.Path()});
    // Finding "red" makes the library index the folder, including the description that names
    // "dot", but must not load that sprite's picture.
    ASSERT_TRUE(sprites.Find("red"));
    paint(kGreen);  // changed after the folder was indexed, before its sprite is asked for
    const auto dot = sprites.Find("dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->texture->Pixels().At(0, 0), kGreen);
    Resources::SetRoots({});
}

TEST(SpriteLibrary, WorldsProvidedWithSharedAtlasesReadEachPictureOnceForAll) {
    testing::ScratchFolder root;
    std::filesystem::create_directories(root.Path() / "art");
    testing::WriteTestAtlas(root.Path() / "art");
    Resources::SetRoots({root.Path()});
    // Declared before the worlds it is provided to, so it is destroyed after them.
    SharedAtlases shared;
    World first;
    World second;
    World alone;
    first.Provide(shared);
    second.Provide(shared);
    const auto red = SpriteLibrary::Of(first).Find("red");
    ASSERT_TRUE(red);
    // Both worlds get the very same sprite object, not merely an equal one.
    EXPECT_EQ(SpriteLibrary::Of(second).Find("red"), red);
    EXPECT_EQ(SpriteLibrary::Of(second).Find("green")->texture, red->texture);
    // Two worlds and three lookups still leave a single atlas loaded.
    EXPECT_EQ(shared.Count(), 1u);
    // A world without them keeps its own, as before.
    const auto own = SpriteLibrary::Of(alone).Find("red");
    ASSERT_TRUE(own);
    EXPECT_NE(own->texture, red->texture);
    // Sprites added by hand stay their world's.
    auto added = Sprite::FromTexture(red->texture, 100, "red");
    SpriteLibrary::Of(first).Add(added);
    EXPECT_EQ(SpriteLibrary::Of(first).Find("red"), added);
    // The sprite added to the first world must not leak into the second through what they share.
    EXPECT_EQ(SpriteLibrary::Of(second).Find("red"), red);
    Resources::SetRoots({});
}

// Ends the run once the world has counted that many frames.
class QuitAtFrame : public Component {
public:
    int64_t frame = 0;

protected:
    void Update() override {
        if (GetWorld().Time().FrameCount() >= frame) GetWorld().RequestQuit();
    }
};

// In both cases the run has to return 1 and leave no file. When the folder is missing, the failed
// write ends the run at frame 3 instead of going on to the limit of 8. When the world quits at
// frame 2, the screenshot never falls due, and that counts as a failure too.
TEST(Screenshot, AScreenshotThatIsNotWrittenFailsTheRun) {
    struct Case {
        const char* name;
        const char* file;
        int quitAt;  // 0: run to the frame limit
        int64_t framesRun;
    };
    // The screenshot is due at frame 3 of at most 8.
    for (Case c : {Case{"unwritable file", "missing-folder/shot.png", 0, 3},
                   Case{"run ended first", "shot.png", 2, 2}}) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder folder;
        World world;
        Application app(world, HeadlessRun(40, 20, 8));
        if (c.quitAt > 0) {
            world.CreateObject("Quitter").AddComponent<QuitAtFrame>().frame = c.quitAt;
        }
        PresentWorld(app, world);
        app.ScheduleScreenshot(folder.Path() / c.file, 3);
        EXPECT_EQ(app.Run(), 1);
        EXPECT_EQ(world.Time().FrameCount(), c.framesRun);
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / c.file));
    }
}

TEST(Render, TrailsAndBackgroundsAddTheirTriangles) {
    World world;
    auto& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.orthographicSize = 1;
    GameObject& ball = world.CreateObject("Ball");
    auto& trail = ball.AddComponent<TrailRenderer>();
    trail.time = 0.1f;
    // Four frames of 0.02 s stay within the trail's 0.1 s, so all four points are still alive.
    for (int i = 0; i < 4; ++i) {
        ball.GetTransform().SetPosition({0.2f * static_cast<float>(i), 0, 0});
        world.Frame(0.02f);
    }
    EXPECT_EQ(trail.PointCount(), 4u);
    world.Frame(0.2f);
    EXPECT_EQ(trail.PointCount(), 1u);  // the old points died, the present one stays
    // A trail that keeps moving keeps about time / frame points, drawn as a strip of two
    // triangles per step between them.
    for (int i = 0; i < 200; ++i) {
        const float turn = 0.3f * static_cast<float>(i);
        ball.GetTransform().SetPosition({0.5f * std::cos(turn), 0.5f * std::sin(turn), 0});
        world.Frame(0.02f);
        // The first frames are skipped until points of the earlier part have expired and the count
        // is steady. From then on 0.1 / 0.02 gives 5 points, or 6 when the oldest is just at its
        // limit.
        if (i < 10) continue;
        ASSERT_LE(trail.PointCount(), 6u) << i;
        ASSERT_GE(trail.PointCount(), 5u) << i;
    }
    {
        DrawList strip;
        RenderSystem::Of(world).Build(strip, {200, 100});
        // The first command is the camera's clear and the second the whole strip. Each gap between
        // points takes 6 indices, so 5 points give 24.
        ASSERT_EQ(strip.Commands().size(), 2u);
        EXPECT_EQ(strip.Commands()[1].indexCount, 6u * (trail.PointCount() - 1));
    }
    // Off screen, nothing of it is drawn.
    for (int i = 0; i < 10; ++i) {
        ball.GetTransform().SetPosition({30 + 0.1f * static_cast<float>(i), 0, 0});
        world.Frame(0.02f);
    }

    GameObject& sky = world.CreateObject("Sky");
    auto& background = sky.AddComponent<BackgroundRenderer>();
    background.texture = std::make_shared<Texture>(Image(8, 8, kBlue));
    background.size = {2, 2};
    background.offset = {0.25f, 0};
    DrawList list;
    RenderSystem::Of(world).Build(list, {200, 100});
    // The camera's clear, then the background cut at the tile edge into two quads.
    ASSERT_EQ(list.Commands().size(), 2u);
    // Two quads of 6 indices each. The texture coordinate checked next equals the horizontal
    // offset set above.
    EXPECT_EQ(list.Commands()[1].indexCount, 12u);
    EXPECT_NEAR(list.Vertices()[4].uv.x, 0.25f, 1e-5);
}

}  // namespace
}  // namespace engine
