/*
 * Arranges a group's sprites on one or more atlas pages, then writes each page as a PNG with a
 * JSON description. PackSprites only computes positions, referring to sprites by their index in
 * the group's list, so that list must stay unchanged until the pages are drawn. WriteAtlasGroup
 * then paints each page and records the same positions in its description. Sizes used for packing
 * include padding on all four sides, while recorded positions and sizes cover the bare sprite.
 */
#include "artgen/atlas.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "artgen/json.h"

namespace artgen {

namespace {

// Doubles the width from 256 until the widest padded sprite fits and a square page would hold the
// total area plus a quarter. For 100 sprites of 60x60, each takes 64x64, so the target is 409600 *
// 5 / 4 = 512000; 512 squared is too small and the width becomes 1024.
int PageWidthFor(const std::vector<Sprite>& sprites, int maxSize) {
    long area = 0;
    int widest = 0;
    for (const Sprite& sprite : sprites) {
        const int w = sprite.image.Width() + AtlasPadding * 2;
        area += static_cast<long>(w) * (sprite.image.Height() + AtlasPadding * 2);
        widest = std::max(widest, w);
    }
    int width = 256;
    // Shelves waste some room, hence the margin over the bare area.
    while (width < maxSize && (width < widest || static_cast<long>(width) * width < area * 5 / 4)) {
        width *= 2;
    }
    return std::min(width, maxSize);
}

}  // namespace

std::vector<AtlasPage> PackSprites(const std::vector<Sprite>& sprites, int maxSize) {
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first means the sprite that opens a shelf sets its height and later ones fit under
    // it. The stable sort keeps equal heights in input order, so the layout is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sprites[a].image.Height() > sprites[b].image.Height();
    });
    const int pageWidth = PageWidthFor(sprites, maxSize);
    std::vector<AtlasPage> pages(1);
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
    for (size_t index : order) {
        const int w = sprites[index].image.Width() + AtlasPadding * 2;
        const int h = sprites[index].image.Height() + AtlasPadding * 2;
        // The page width already covers the widest sprite unless that exceeds maxSize, so this
        // throws only for a sprite whose padded side is over the limit. At 4096 the largest side
        // is 4092.
        if (w > pageWidth || h > maxSize) {
            throw std::runtime_error("sprite " + sprites[index].name + " is larger than an atlas");
        }
        // The shelf must wrap before the page check below, which needs the new shelfY to tell
        // whether the sprite still fits.
        if (cursorX + w > pageWidth) {
            shelfY += shelfHeight;
            cursorX = 0;
            shelfHeight = 0;
        }
        if (shelfY + h > maxSize) {
            pages.emplace_back();
            shelfY = 0;
            cursorX = 0;
            shelfHeight = 0;
        }
        AtlasPage& page = pages.back();
        page.placed.push_back({index, cursorX + AtlasPadding, shelfY + AtlasPadding});
        cursorX += w;
        shelfHeight = std::max(shelfHeight, h);
        page.width = pageWidth;
        page.height = std::max(page.height, shelfY + shelfHeight);
    }
    for (AtlasPage& page : pages) {
        // Heights in steps of 16 keep the textures friendly to every GPU path without wasting much.
        page.height = std::min(maxSize, (page.height + 15) / 16 * 16);
    }
    return pages;
}

namespace {

// For extruded edges, 25 copies shifted by -2 to 2 pixels each way spread the border pixels into
// the padding before the sprite itself is drawn.
void DrawPlaced(cairo_t* cr, const Sprite& sprite, const PlacedSprite& placed) {
    if (sprite.edges == Edges::Extrude) {
        cairo_save(cr);
        cairo_rectangle(cr, placed.x - AtlasPadding, placed.y - AtlasPadding,
                        sprite.image.Width() + AtlasPadding * 2,
                        sprite.image.Height() + AtlasPadding * 2);
        cairo_clip(cr);
        for (int dy = -AtlasPadding; dy <= AtlasPadding; ++dy) {
            for (int dx = -AtlasPadding; dx <= AtlasPadding; ++dx) {
                cairo_set_source_surface(cr, sprite.image.Surface(), placed.x + dx, placed.y + dy);
                cairo_paint(cr);
            }
        }
        cairo_restore(cr);
    }
    // SOURCE replaces the pixels instead of blending, so shifted copies do not show through
    // translucent parts. OVER is restored afterwards because the next sprite uses the same
    // context.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, sprite.image.Surface(), placed.x, placed.y);
    cairo_rectangle(cr, placed.x, placed.y, sprite.image.Width(), sprite.image.Height());
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

}  // namespace

std::vector<std::string> WriteAtlasGroup(const AtlasGroup& group,
                                         const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::vector<AtlasPage> pages = PackSprites(group.sprites, MaxAtlasSize);
    std::vector<std::string> written;
    for (size_t p = 0; p < pages.size(); ++p) {
        const AtlasPage& page = pages[p];
        const std::string name = p == 0 ? group.name : group.name + "_" + std::to_string(p);
        Image image(page.width, page.height);
        Json sprites = Json::array();
        {
            // The painter's scope ends before WritePng, so the context is released before the
            // image is saved.
            Painter painter(image);
            for (const PlacedSprite& placed : page.placed) {
                const Sprite& sprite = group.sprites[placed.sprite];
                DrawPlaced(*painter, sprite, placed);
                const float w = static_cast<float>(sprite.image.Width());
                const float h = static_cast<float>(sprite.image.Height());
                // x and y count from the page's top-left corner, but the pivot is a fraction from
                // the sprite's left and bottom: 16 pixels up in a 64-pixel sprite gives pivotY
                // 0.25.
                sprites.push_back({{"name", sprite.name},
                                   {"x", placed.x},
                                   {"y", placed.y},
                                   {"w", sprite.image.Width()},
                                   {"h", sprite.image.Height()},
                                   {"pivotX", sprite.pivot.x / w},
                                   {"pivotY", sprite.pivot.y / h}});
            }
        }
        if (!image.WritePng(folder / (name + ".png"))) {
            throw std::runtime_error("cannot write " + (folder / (name + ".png")).string());
        }
        WriteJsonFile(folder / (name + ".atlas.json"), Json{{"image", name + ".png"},
                                                            {"pixelsPerUnit", group.pixelsPerUnit},
                                                            {"sprites", sprites}});
        written.push_back(name + ".atlas.json");
    }
    return written;
}

}  // namespace artgen
