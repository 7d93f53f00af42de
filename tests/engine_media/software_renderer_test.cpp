/*
 * Draws small DrawLists into memory with SoftwareRenderer and compares the pixels, checks which
 * quads QuadAsCopy accepts as plain rectangle copies, and checks when a headless Application draws
 * at all. The drawing tests share Picture, which clears its buffer, draws a list and reads pixels
 * back as RGBA whatever the target's byte order. Tests steer a quad to the copy path or the
 * triangle path through its corners alone: upright for copies, turned or skewed for triangles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/application.h"
#include "engine/software_renderer.h"
#include "engine/world.h"
#include "media_fixtures.h"

namespace engine {
namespace {

using testing::kBlue;
using testing::kGreen;
using testing::kRed;

// A picture in memory drawn by the software renderer, read back as RGBA.
struct Picture {
    // The target keeps a raw pointer into pixels, so pixels must be declared before target and
    // must not be resized afterwards. The stride is w * 4 bytes, with no padding between rows.
    Picture(int w, int h, PixelOrder order = PixelOrder::RGBA)
        : pixels(static_cast<size_t>(w * h * 4)), target{pixels.data(), w, h, w * 4, order} {}
    void Draw(const DrawList& list, Color32 background = {0, 0, 0, 255}) {
        renderer.Clear(target, background);
        renderer.Draw(target, list);
    }
    // Swaps red and blue back for BGRA, so one set of expected colours serves both orders. In a
    // picture 8 wide, pixel (3, 2) starts at byte (2 * 8 + 3) * 4 = 76.
    Color32 At(int x, int y) const {
        const uint8_t* p = pixels.data() + (y * target.width + x) * 4;
        return target.order == PixelOrder::RGBA ? Color32{p[0], p[1], p[2], p[3]}
                                                : Color32{p[2], p[1], p[0], p[3]};
    }
    // Counts exact matches only, which lets a test prove that no third colour appears anywhere.
    int Count(Color32 colour) const {
        int n = 0;
        for (int y = 0; y < target.height; ++y) {
            for (int x = 0; x < target.width; ++x) {
                n += At(x, y) == colour;
            }
        }
        return n;
    }
    std::vector<uint8_t> pixels;
    PixelTarget target;
    SoftwareRenderer renderer;
};

// Red on the left, green on the right.
std::shared_ptr<Texture> Pair() {
    // Two texels of different colours make a mirrored or shifted copy visible at once.
    Image image(2, 1);
    image.At(0, 0) = kRed;
    image.At(1, 0) = kGreen;
    return std::make_shared<Texture>(std::move(image));
}

void AddRectangle(DrawList& list, const std::shared_ptr<Texture>& texture, Rect r, Rect uv,
                  Color32 colour, BlendMode blend = BlendMode::Alpha) {
    // Corners run from the top left clockwise on a screen whose y grows downwards. The order
    // carries meaning, because listing them right to left mirrors the picture.
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    list.AddQuad(texture, corners, uv, colour, blend);
}

TEST(QuadAsCopy, OnlyUprightQuadsOfOneColourAreCopies) {
    struct Case {
        const char* name;
        Vec2 corners[4];
        Rect uv;
        Color32 last;
        bool copy;
        bool mirrorX;
    };
    const Color32 white{};
    // Mirroring can come from a negative uv width or from corners listed right to left; both must
    // give the same target with mirrorX set. The flat case is upright and of one colour but has no
    // height, so there is nothing to copy.
    const Case cases[] = {
        {"upright", {{1, 2}, {5, 2}, {5, 4}, {1, 4}}, {0, 0, 1, 1}, white, true, false},
        {"mirrored by its texture",
         {{1, 2}, {5, 2}, {5, 4}, {1, 4}},
         {1, 0, -1, 1},
         white,
         true,
         true},
        {"mirrored by its corners",
         {{5, 2}, {1, 2}, {1, 4}, {5, 4}},
         {0, 0, 1, 1},
         white,
         true,
         true},
        {"turned", {{1, 2}, {5, 2.5f}, {4.5f, 4.5f}, {0.5f, 4}}, {0, 0, 1, 1}, white, false, false},
        {"shaded", {{1, 2}, {5, 2}, {5, 4}, {1, 4}}, {0, 0, 1, 1}, kRed, false, false},
        {"flat", {{1, 2}, {5, 2}, {5, 2}, {1, 2}}, {0, 0, 1, 1}, white, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.AddQuad(nullptr, c.corners, c.uv, white);
        // AddQuad takes one colour for the whole quad, so the vertices are copied out and the last
        // one is recoloured to make the shaded case.
        std::vector<Vertex> quad(list.Vertices());
        quad[3].color = c.last;
        std::optional<RectCopy> copy = QuadAsCopy(quad.data(), 64, 32);
        ASSERT_EQ(copy.has_value(), c.copy);
        if (!copy) continue;
        EXPECT_EQ(copy->target, (Rect{1, 2, 4, 2}));
        // The texture size passed in is 64 by 32, so the full uv range becomes that many texels. A
        // mirrored quad reports the same positive rectangle and leaves the direction to the flag.
        EXPECT_EQ(copy->source, (Rect{0, 0, 64, 32}));
        EXPECT_EQ(copy->mirrorX, c.mirrorX);
        EXPECT_FALSE(copy->mirrorY);
    }
}

TEST(SoftwareRenderer, CopiesScaleTintMirrorAndClip) {
    auto texture = Pair();
    for (PixelOrder order : {PixelOrder::RGBA, PixelOrder::BGRA}) {
        SCOPED_TRACE(order == PixelOrder::RGBA ? "RGBA" : "BGRA");
        Picture picture(8, 4, order);
        DrawList list;
        // Two texels over 8 pixels put red in columns 0 to 3 and green in 4 to 7. The checks at
        // columns 3 and 4 sit on either side of the seam, so a shift of one pixel fails.
        AddRectangle(list, texture, {0, 0, 8, 2}, {0, 0, 1, 1}, {255, 255, 255, 255});
        AddRectangle(list, texture, {0, 2, 8, 2}, {1, 0, -1, 1}, {255, 255, 255, 255});
        // The clip holds for quads added after it: the blue one shrinks to columns 0 and 1, while
        // the two before it keep their full width.
        list.SetClip(Rect{0, 0, 2, 4});
        AddRectangle(list, nullptr, {0, 0, 8, 4}, {0, 0, 1, 1}, {0, 0, 255, 255});
        picture.Draw(list);
        EXPECT_EQ(picture.At(3, 0), kRed);
        EXPECT_EQ(picture.At(4, 1), kGreen);
        EXPECT_EQ(picture.At(3, 2), kGreen);  // mirrored
        EXPECT_EQ(picture.At(7, 3), kRed);
        EXPECT_EQ(picture.At(1, 3), kBlue);   // inside the clip
        EXPECT_EQ(picture.At(2, 3), kGreen);  // outside it
    }
    Picture tinted(4, 2);
    DrawList list;
    // The tint multiplies each channel: the red texel gives 255 * 128 / 255 = 128, and its green
    // and blue stay 0.
    AddRectangle(list, texture, {0, 0, 4, 2}, {0, 0, 1, 1}, {128, 255, 255, 255});
    tinted.Draw(list);
    EXPECT_EQ(tinted.At(0, 0), (Color32{128, 0, 0, 255}));
}

TEST(SoftwareRenderer, BlendsAsTheAlphaAndAdditiveModes) {
    struct Case {
        const char* name;
        Color32 colour;
        BlendMode blend;
        Color32 over;
        Color32 expected;
    };
    // Alpha mixes by the source's alpha: at 128, red is 255 * 128 / 255 = 128 and the blue beneath
    // keeps 255 * 127 / 255 = 127. Additive scales the source by its alpha and then adds, stopping
    // at 255: 200 + 100 gives 255, and 200 at alpha 128 adds 100. The result's alpha stays 255 in
    // every case.
    const Case cases[] = {
        {"opaque", {255, 0, 0, 255}, BlendMode::Alpha, kBlue, kRed},
        {"half", {255, 0, 0, 128}, BlendMode::Alpha, kBlue, {128, 0, 127, 255}},
        {"clear", {255, 0, 0, 0}, BlendMode::Alpha, kBlue, kBlue},
        {"added",
         {200, 100, 0, 255},
         BlendMode::Additive,
         {100, 100, 100, 255},
         {255, 200, 100, 255}},
        {"half added", {200, 0, 0, 128}, BlendMode::Additive, {0, 0, 0, 255}, {100, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture(2, 2);
        DrawList list;
        AddRectangle(list, nullptr, {0, 0, 2, 2}, {0, 0, 1, 1}, c.colour, c.blend);
        picture.Draw(list, c.over);
        EXPECT_EQ(picture.At(1, 1), c.expected);
    }
}

// A half-transparent square turned by 45 degrees, drawn as two triangles whose shared edge
// runs through a column of pixel centres: those pixels are blended once, and the square
// covers about its area.
TEST(SoftwareRenderer, TrianglesOfAQuadNeverCoverAPixelTwice) {
    Picture picture(40, 40);
    DrawList list;
    // The centre is (20.5, 20.5) and each corner lies 16 pixels from it, so both diagonals pass
    // exactly through pixel centres, whichever of them the triangles share.
    const Vec2 corners[4] = {{20.5f, 4.5f}, {36.5f, 20.5f}, {20.5f, 36.5f}, {4.5f, 20.5f}};
    list.AddQuad(nullptr, corners, {0, 0, 1, 1}, {255, 255, 255, 128});
    picture.Draw(list);
    // White at alpha 128 over black gives 128 when blended once and about 192 when blended twice.
    // A doubled pixel would match neither colour, and the two counts would no longer add up to
    // 1600.
    const Color32 once{128, 128, 128, 255};
    EXPECT_EQ(picture.Count({0, 0, 0, 255}) + picture.Count(once), 40 * 40);
    // Two diagonals of 32 make an area of 512; the tolerance of 40 allows for pixels along the
    // edges.
    EXPECT_NEAR(picture.Count(once), 16 * 16 * 2, 40);
}

// The copy path and the triangle path draw the same sprite alike: a turn too small to see
// sends it through the triangles.
TEST(SoftwareRenderer, CopiesAndTrianglesAgree) {
    Image image(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Red and green encode the texel's position, so fetching a neighbour changes the
            // colour; the largest value, 15 * 16 = 240, still fits a byte. The lower alpha on
            // every third diagonal brings blending into the comparison.
            image.At(x, y) = {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 90,
                              static_cast<uint8_t>((x + y) % 3 ? 255 : 100)};
        }
    }
    auto texture = std::make_shared<Texture>(std::move(image));
    auto draw = [&](float skew) {
        Picture picture(64, 64);
        DrawList list;
        // Each texel covers 3 pixels, so pixel centres lie half a pixel or more from texel edges.
        // A skew of 0.01 therefore changes the path without changing which texel is picked.
        const Vec2 corners[4] = {{8, 8}, {56, 8 + skew}, {56, 56 + skew}, {8, 56}};
        list.AddQuad(texture, corners, {0, 0, 1, 1}, {255, 200, 255, 255});
        picture.Draw(list, kBlue);
        return picture;
    };
    Picture copied = draw(0);
    Picture rasterised = draw(0.01f);
    int same = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            same += copied.At(x, y) == rasterised.At(x, y);
        }
    }
    EXPECT_GE(same, 64 * 64 - 64);  // at most a row of pixels on the skewed edge differs
}

// Nobody sees a headless picture, so only the frame of a screenshot is drawn, and it is
// the picture of that frame.
TEST(HeadlessApplication, DrawsOnlyTheFrameOfAScreenshot) {
    testing::ScratchFolder folder;
    World world;
    ApplicationOptions options;
    options.mode = WindowMode::Headless;
    options.width = 4;
    options.height = 2;
    options.frameLimit = 5;
    options.fixedFrameSeconds = 0.02f;
    Application app(world, options);
    std::vector<int> drawn;
    int frame = 0;
    // Counts frames from 1. The presenter reads the counter after this hook has run, so both agree
    // on the number of the frame.
    world.AddHook(FramePhase::Render, [&] { ++frame; });
    app.SetPresenter([&] {
        drawn.push_back(frame);
        DrawList list;
        // The shade names the frame, as 3 * 40 = 120 is what the saved picture must hold. With the
        // limit of 5 frames the largest possible shade is 200, which fits a byte.
        const uint8_t shade = static_cast<uint8_t>(frame * 40);
        AddRectangle(list, nullptr, {0, 0, 4, 2}, {0, 0, 1, 1}, {shade, shade, shade, 255});
        app.Draw(list);
    });
    // Frame 3 of 5 leaves frames both before and after the shot in which the presenter must stay
    // idle.
    app.ScheduleScreenshot(folder.Path() / "shot.png", 3);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(drawn, std::vector<int>{3});
    auto shot = LoadImageFile(folder.Path() / "shot.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->At(1, 1), (Color32{120, 120, 120, 255}));
}

}  // namespace
}  // namespace engine
