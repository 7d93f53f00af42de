/*
 * Runs colorReplacer over small images built in memory and compares the pixels it writes with
 * expected ones. The table kCases feeds the first test, which fills the component's fields inside
 * World::Instantiate and reads the result as soon as that call returns, without running a frame.
 * The other two tests call colorReplace directly, to check which sizes it refuses and in which
 * order its working pixels lie.
 */
#include "client/appearance/color_replacer.h"

#include <gtest/gtest.h>

#include "engine/world.h"

namespace {

using engine::Color32;

struct Case {
    const char* name;
    std::vector<Color32> pixels;  // one row
    std::vector<Color32> from;
    std::vector<Color32> to;
    // A channel matches when it differs by less than this. With 3, a value of 102 matches 100 but
    // 103 does not; with 0 not even an equal value matches.
    int tolerance;
    std::vector<Color32> expected;
};

const Color32 kRed{255, 0, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
const Color32 kGreen{0, 255, 0, 255};

// In the pairs case red turns blue by the first pair and then green by the second, so both pixels
// end green. In the bounds case the limits around 1 and 255 are -2 and 258, which a byte cannot
// hold.
const Case kCases[] = {
    {"tolerance 0 matches nothing", {kRed}, {kRed}, {kBlue}, 0, {kRed}},
    {"tolerance 1 matches exact values only",
     {kRed, {254, 0, 0, 255}},
     {kRed},
     {kBlue},
     1,
     {kBlue, {254, 0, 0, 255}}},
    {"tolerance 3 matches up to 2 away",
     {{100, 100, 100, 255}, {102, 98, 101, 255}, {103, 100, 100, 255}},
     {{100, 100, 100, 255}},
     {kGreen},
     3,
     {kGreen, kGreen, {103, 100, 100, 255}}},
    {"pairs apply one after the other",
     {kRed, kBlue},
     {kRed, kBlue},
     {kBlue, kGreen},
     1,
     {kGreen, kGreen}},
    {"blue 5 away with tolerance 5 is left alone",
     {{50, 60, 75, 255}},
     {{50, 60, 70, 255}},
     {kGreen},
     5,
     {{50, 60, 75, 255}}},
    {"alpha is kept", {{255, 0, 0, 40}}, {kRed}, {kBlue}, 1, {{0, 0, 255, 40}}},
    {"bounds past 0 and 255 match the whole side",
     {{0, 0, 253, 255}},
     {{1, 1, 255, 255}},
     {kRed},
     3,
     {{255, 0, 0, 255}}},
};

std::shared_ptr<engine::Sprite> SpriteOf(std::vector<Color32> row, int height = 1) {
    engine::Image image(static_cast<int>(row.size()), height);
    for (int y = 0; y < height; ++y) {
        for (size_t x = 0; x < row.size(); ++x) {
            image.At(static_cast<int>(x), y) = row[x];
        }
    }
    return engine::Sprite::FromTexture(std::make_shared<engine::Texture>(std::move(image)));
}

TEST(ColorReplacer, ReplacesColoursWithinTheTolerance) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::GameObject& o = world.CreateObject("Recolour");
        auto original = SpriteOf(c.pixels);
        // The target has the original's size, as colorReplace refuses others, and a filler colour
        // that no case expects, so a pixel left unwritten shows up.
        auto recoloured = SpriteOf(std::vector<Color32>(c.pixels.size(), {9, 9, 9, 9}));
        // Taken before the run: the version must rise even in the cases where no pixel matches.
        uint64_t version = recoloured->texture->Version();
        world.Instantiate([&](engine::World&) -> engine::GameObject& {
            auto& r = o.AddComponent<colorReplacer>();
            r.originalSprite = original;
            r.recoloredSprite = recoloured;
            r.aryOldColors = c.from;
            r.aryNewColors = c.to;
            r.tolerance = c.tolerance;
            return o;
        });
        EXPECT_EQ(recoloured->texture->Pixels().pixels, c.expected);
        EXPECT_EQ(original->texture->Pixels().pixels, c.pixels);
        EXPECT_GT(recoloured->texture->Version(), version);
    }
}

TEST(ColorReplacer, ArraysOfDifferentLengthsWriteNothing) {
    engine::World world;
    auto& r = world.CreateObject("Recolour").AddComponent<colorReplacer>();
    r.originalTexture2D = SpriteOf({kRed})->texture;
    r.recoloredTexture2D = SpriteOf({kGreen})->texture;
    r.tolerance = 1;
    // Two old colours against one new one: the call returns false and the green pixel stays.
    EXPECT_FALSE(r.colorReplace({kRed, kBlue}, {kBlue}));
    EXPECT_EQ(r.recoloredTexture2D->Pixels().pixels, std::vector<Color32>{kGreen});
    // Now the colour arrays agree, but one source pixel faces two target pixels.
    r.recoloredTexture2D = SpriteOf({kGreen, kGreen})->texture;
    EXPECT_FALSE(r.colorReplace({kRed}, {kBlue}));
}

TEST(ColorReplacer, WorkingPixelsRunFromTheBottomRow) {
    engine::World world;
    auto& r = world.CreateObject("Recolour").AddComponent<colorReplacer>();
    engine::Image image(1, 2);
    image.At(0, 0) = kRed;   // top
    image.At(0, 1) = kBlue;  // bottom
    r.originalTexture2D = std::make_shared<engine::Texture>(image);
    r.recoloredTexture2D = std::make_shared<engine::Texture>(engine::Image(1, 2));
    // Two empty arrays have equal lengths, so the call succeeds and amounts to a plain copy.
    ASSERT_TRUE(r.colorReplace({}, {}));
    // Image rows count from the top and aryPixels from the bottom, so blue comes first here.
    // Writing back turns the order round again, which puts red on top in the result.
    EXPECT_EQ(r.aryPixels, (std::vector<Color32>{kBlue, kRed}));
    EXPECT_EQ(r.recoloredTexture2D->Pixels().At(0, 0), kRed);
}

}  // namespace
