/*
 * Checks sprite packing and trimming on images built in memory. The packing tests make equal
 * blocks, run PackSprites and verify the resulting pages by brute force, including the refusal of
 * a sprite that cannot fit. The trimming test draws one rectangle and follows the pivot through
 * the cut.
 */
#include <gtest/gtest.h>

#include "artgen/atlas.h"

namespace artgen {
namespace {

std::vector<Sprite> Blocks(int count, int w, int h) {
    std::vector<Sprite> sprites;
    for (int i = 0; i < count; ++i) {
        sprites.push_back(Sprite{"s" + std::to_string(i), Image(w, h), {}, Edges::Clear});
    }
    return sprites;
}

// Both sprites must be on the same page. Touching edges do not count as overlap, and padding is
// not considered.
bool Overlap(const PlacedSprite& a, const Sprite& sa, const PlacedSprite& b, const Sprite& sb) {
    return a.x < b.x + sb.image.Width() && b.x < a.x + sa.image.Width() &&
           a.y < b.y + sb.image.Height() && b.y < a.y + sa.image.Height();
}

TEST(AtlasPacking, PlacesEverySpriteOnceInsideItsPageWithoutOverlap) {
    struct Case {
        const char* name;
        int count, w, h, maxSize;
        size_t pages;
    };
    // The page counts follow from the sizes. In the third case each sprite with padding on both
    // sides takes 512 by 2048, so four fill a 2048 page and eight need two. In the last case a
    // page holds two by two blocks of 1000, so 40 blocks need ten pages.
    const Case cases[] = {
        {"one small page", 10, 30, 20, 4096, 1},
        {"mixed sizes fill one page", 200, 100, 60, 4096, 1},
        {"two exactly full pages of tall sprites", 8, 512 - 2 * AtlasPadding,
         2048 - 2 * AtlasPadding, 2048, 2},
        {"spills to further pages", 40, 1000, 1000, 2048, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sprite> sprites = Blocks(c.count, c.w, c.h);
        const std::vector<AtlasPage> pages = PackSprites(sprites, c.maxSize);
        EXPECT_EQ(pages.size(), c.pages);
        // Counts placements per sprite: 0 would mean a lost sprite, 2 one that was placed twice.
        std::vector<int> seen(sprites.size(), 0);
        for (const AtlasPage& page : pages) {
            EXPECT_LE(page.width, c.maxSize);
            EXPECT_LE(page.height, c.maxSize);
            for (size_t i = 0; i < page.placed.size(); ++i) {
                const PlacedSprite& p = page.placed[i];
                const Sprite& s = sprites[p.sprite];
                ++seen[p.sprite];
                EXPECT_GE(p.x, AtlasPadding);
                EXPECT_GE(p.y, AtlasPadding);
                EXPECT_LE(p.x + s.image.Width(), page.width);
                EXPECT_LE(p.y + s.image.Height(), page.height);
                // Comparing with the earlier placements alone covers each pair once.
                for (size_t j = 0; j < i; ++j) {
                    EXPECT_FALSE(Overlap(p, s, page.placed[j], sprites[page.placed[j].sprite]));
                }
            }
        }
        for (int count : seen) {
            EXPECT_EQ(count, 1);
        }
    }
}

TEST(AtlasPacking, RefusesASpriteLargerThanAnAtlas) {
    // The width alone is too large; the height would fit easily.
    std::vector<Sprite> sprites = Blocks(1, 5000, 10);
    EXPECT_THROW(PackSprites(sprites, 4096), std::runtime_error);
}

TEST(SpriteTrimming, KeepsThePivotOnTheOriginalPoint) {
    Image image(100, 80);
    {
        Painter painter(image);
        cairo_rectangle(*painter, 30, 10, 20, 40);
        cairo_set_source_rgb(*painter, 1, 1, 1);
        cairo_fill(*painter);
    }
    // The origin lies below and left of the drawing: the pivot falls outside the sprite.
    const Sprite sprite = TrimmedSprite("s", image, {20, 70});
    // The rectangle covers x 30 to 50 and y 10 to 50, and the origin is (20, 70). The pivot is
    // measured from the left and bottom edges: 20 - 30 = -10, and 50 - 70 = -20 with y turned
    // upwards.
    EXPECT_EQ(sprite.image.Width(), 20);
    EXPECT_EQ(sprite.image.Height(), 40);
    EXPECT_FLOAT_EQ(sprite.pivot.x, -10);  // 10 px left of the sprite
    EXPECT_FLOAT_EQ(sprite.pivot.y, -20);  // 20 px below its bottom edge (y up)
    const Sprite blank = TrimmedSprite("b", Image(10, 10), {5, 5});
    // An image with nothing drawn still leaves one pixel of width, not an empty image.
    EXPECT_EQ(blank.image.Width(), 1);
}

}  // namespace
}  // namespace artgen
