/*
 * Paints the pictures of each described map and collects them in one atlas group per map.
 * DrawMapArt drives it: it draws background, ground, platform and props, composes a small room
 * from them, cuts the icon out of that room, and then moves the images into sprites, so the
 * composing has to come before the moves. Wavy lines use whole numbers of waves across the width,
 * and most scattered shapes are drawn again one width to either side, so that left and right edges
 * join. Scatter comes from Noise, fed with a seed and an index. Absent required keys and short
 * prop or lethal colour lists throw DescriptionError.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "artgen/art_build.h"
#include "artgen/aura_painter.h"

namespace artgen {

namespace {

constexpr float Tau = 2 * std::numbers::pi_v<float>;
// A multiple of 8 and of 4, the steps of the loops across the tile, so each wavy line gets a point
// exactly on the right edge.
constexpr int TileWidth = 512;

// Keeps the order of the list, since callers pick colours by position.
std::vector<Color> ReadColors(const Json& list, const Palette& palette) {
    std::vector<Color> colors;
    for (const Json& c : list) {
        colors.push_back(ReadColor(c, palette));
    }
    return colors;
}

// Fills the whole image with `top` fading down to `bottom` at `height`.
void PaintVerticalGradient(cairo_t* cr, double height, Color top, Color bottom) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this releases just the one created
    // here.
    cairo_pattern_destroy(gradient);
}

// Height in 0..1 of a silhouette at u in 0..1; whole waves only, so the picture tiles.
float Ridge(float u, int waves, int seed) {
    float h = 0;
    float weight = 0;
    // Adds waves of 1, 2 and 3 times the base count with weights 1, 1/2 and 1/3. With waves = 5
    // that is 5, 10 and 15 cycles, and dividing by the weight sum of about 1.83 brings the height
    // back into 0..1.
    for (int k = 1; k <= 3; ++k) {
        const float w = 1.0f / static_cast<float>(k);
        h += w * (0.5f +
                  0.5f * std::sin(Tau * (u * static_cast<float>(waves * k) + Noise(seed, k, 0))));
        weight += w;
    }
    return h / weight;
}

// Five circles, largest in the middle, over a flat bar. For size 100 the radii are 26, 33, 40, 33
// and 26 at offsets of -64, -32, 0, 32 and 64; the lift of 0.4 r makes the larger ones stand
// higher.
void PaintCloud(cairo_t* cr, Vec2 at, float size, Color color) {
    for (int i = 0; i < 5; ++i) {
        const float dx = (static_cast<float>(i) - 2) * size * 0.32f;
        const float r = size * (0.26f + 0.14f * (i == 2 ? 1.0f : i % 2 == 0 ? 0.0f : 0.5f));
        cairo_arc(cr, at.x + dx, at.y - r * 0.4f, r, 0, Tau);
    }
    PathRoundedRect(cr, at.x - size * 0.75f, at.y - size * 0.2f, size * 1.5f, size * 0.3f,
                    size * 0.15f);
    SetColor(cr, color);
    // One fill for the whole cloud keeps a translucent colour from doubling where the circles
    // overlap.
    cairo_fill(cr);
}

// The point is the middle of the island's top edge and w its width. With w = 100 the rock tapers
// to a tip 55 below and 5 to the right.
void PaintIsland(cairo_t* cr, Vec2 at, float w, Color color) {
    const std::vector<Vec2> rock = {at + Vec2{-w / 2, 0}, at + Vec2{w / 2, 0},
                                    at + Vec2{w * 0.3f, w * 0.25f}, at + Vec2{w * 0.05f, w * 0.55f},
                                    at + Vec2{-w * 0.25f, w * 0.28f}};
    PathPoints(cr, rock, Curve::Smooth, Closing::Closed);
    SetColor(cr, color);
    cairo_fill(cr);
    // The lighter strip is painted after the rock and straddles its top edge, half above and half
    // below.
    PathRoundedRect(cr, at.x - w / 2, at.y - w * 0.05f, w, w * 0.1f, w * 0.05f);
    SetColor(cr, color.Mixed(Color{0.6f, 1, 0.7f, 1}, 0.35f));
    cairo_fill(cr);
}

// Paints from back to front: sky, sun, half the clouds, the ranges with their islands, then the
// remaining clouds in front. Positions and sizes in the description are fractions of the image, so
// the same map fits other image sizes.
Image DrawBackground(const Json& map, const Palette& palette, int width, int height) {
    Image image(width, height);
    Painter painter(image);
    cairo_t* cr = *painter;
    const auto sky = ReadColors(Require(map, "sky"), palette);
    // Only the first two sky colours are used; fewer than two make at() throw.
    PaintVerticalGradient(cr, height, sky.at(0), sky.at(1));
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (map.contains("sun")) {
        const Json& sun = map.at("sun");
        const Vec2 at = ReadVec2(Require(sun, "at"));
        // The radius is a fraction of the height: the default 0.06 on a 1000 pixel high image
        // gives a disc of 60 and a glow of 180.
        const float r = ReadFloat(sun, "radius", 0.06f) * h;
        const Color color = ReadColor(Require(sun, "color"), palette);
        PaintGlow(cr, {at.x * w, at.y * h}, r * 3, color.WithAlpha(0.35f), 0.2f);
        cairo_arc(cr, at.x * w, at.y * h, r, 0, Tau);
        SetColor(cr, color);
        cairo_fill(cr);
    }
    const Json& clouds = Require(map, "clouds");
    // The band is not a point: x is its upper and y its lower limit, as fractions of the height. A
    // band of [0.1, 0.4] with noise 0.5 puts a cloud at 0.25 h.
    const Vec2 band = ReadVec2(Require(clouds, "band"));
    const int seed = clouds.value("seed", 1);
    const Color cloudColor = ReadColor(Require(clouds, "color"), palette);
    // Place and size depend on the cloud's own index, so splitting the run over two calls moves no
    // cloud.
    auto paintClouds = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const float x = Noise(seed, i, 0) * w;
            const float y = (band.x + (band.y - band.x) * Noise(seed, i, 1)) * h;
            const float size = h * (0.08f + 0.08f * Noise(seed, i, 2));
            // The copies one width to the left and right supply the part of a cloud that hangs
            // over an edge.
            for (float shift : {-w, 0.0f, w}) {
                PaintCloud(cr, {x + shift, y}, size, cloudColor.WithAlpha(0.75f));
            }
        }
    };
    const int cloudCount = clouds.value("count", 6);
    // Halving rounds down, so 7 clouds become 3 behind the ranges and 4 in front.
    paintClouds(0, cloudCount / 2);
    for (const Json& range : Require(map, "ranges")) {
        const Color color = ReadColor(Require(range, "color"), palette);
        const float baseline = ReadFloat(range, "baseline", 0.7f) * h;
        const float rise = ReadFloat(range, "height", 0.1f) * h;
        const int waves = range.value("waves", 5);
        const int rseed = range.value("seed", 1);
        const bool mesa = range.value("mesa", false);
        // The outline starts in the bottom left corner and closes from the bottom right, so the
        // range is filled down to the image's lower edge.
        cairo_move_to(cr, 0, h);
        // A width divisible by 8 puts the last point on the right edge, where Ridge returns to its
        // value at 0.
        for (int x = 0; x <= width; x += 8) {
            float r = Ridge(static_cast<float>(x) / w, waves, rseed);
            if (mesa) {
                // Heights up to 0.35 become 0, those from about 0.68 become 1, and 0.5 becomes
                // 0.45.
                r = std::clamp((r - 0.35f) * 3.0f, 0.0f, 1.0f);  // flat tops and steep walls
            }
            // y grows downwards, so the rise is subtracted from the baseline.
            cairo_line_to(cr, x, baseline - r * rise);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        SetColor(cr, color);
        cairo_fill(cr);
        // Without "islands" the body does not run, so at("islands") and the division below it see
        // a count of at least 1.
        for (int i = 0; i < range.value("islands", 0); ++i) {
            // Each island gets its own slot of w / count, which spreads them out. With two islands
            // on a width of 1000, index 1 and noise 0.5 give 1.5 * 500 = 750.
            const float x = (static_cast<float>(i) + 0.3f + 0.4f * Noise(rseed, i, 5)) * w /
                            static_cast<float>(range.at("islands").get<int>());
            // At noise 0.5 the island floats 4 rises above the baseline, while the silhouette
            // itself reaches at most 1.
            const float y = baseline - rise * (2.5f + 3.0f * Noise(rseed, i, 6));
            PaintIsland(cr, {x, y}, h * (0.12f + 0.1f * Noise(rseed, i, 7)), color);
        }
    }
    paintClouds(cloudCount / 2, cloudCount);
    return image;
}

// Here topBand is the depth around which the lower edge of the surface band waves. The band is
// painted after the soil lines and stones so that it covers them.
Image DrawGround(const Json& map, const Palette& palette, int height, float topBand) {
    const Json& g = Require(map, "ground");
    const Color top = ReadColor(Require(g, "top"), palette);
    const Color topDark = ReadColor(Require(g, "topDark"), palette);
    const Color body = ReadColor(Require(g, "body"), palette);
    const Color bodyDark = ReadColor(Require(g, "bodyDark"), palette);
    const Color stones = ReadColor(Require(g, "stones"), palette);
    Image image(TileWidth, height);
    Painter painter(image);
    cairo_t* cr = *painter;
    const float w = TileWidth;
    const float h = static_cast<float>(height);
    PaintVerticalGradient(cr, h, body, bodyDark);
    for (int layer = 1; layer < 4; ++layer) {
        // Divides the soil below the band into quarters: height 256 and topBand 44 give lines at
        // 97, 150 and 203.
        const float y = topBand + (h - topBand) * static_cast<float>(layer) / 4.0f;
        cairo_move_to(cr, 0, y);
        for (int x = 0; x <= TileWidth; x += 8) {
            // The three lines carry 2, 3 and 4 whole waves, so each ends at the height where it
            // began.
            cairo_line_to(
                cr, x,
                y + 4 * std::sin(Tau * static_cast<float>(x) / w * static_cast<float>(layer + 1)));
        }
        SetColor(cr, bodyDark.WithAlpha(0.5f));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // No map value enters the noise here; maps differ in the colour of the stones, and the height
    // and band shift only their y.
    for (int i = 0; i < 14; ++i) {
        const float x = Noise(31, i, 0) * w;
        const float y = topBand + 10 + (h - topBand - 20) * Noise(31, i, 1);
        const float r = 5 + 9 * Noise(31, i, 2);
        for (float shift : {-w, 0.0f, w}) {
            PathEllipse(cr, {x + shift, y}, r, r * 0.7f);
            SetColor(cr, stones);
            cairo_fill(cr);
        }
    }
    // The grass (or sand, or moss) band with a scalloped lower edge; whole scallops across the
    // tile.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    // Runs from right to left to continue the outline begun along the top. Both 16 and 5 are whole
    // wave counts, and the edge stays within 10 pixels of topBand.
    for (int x = TileWidth; x >= 0; x -= 4) {
        const float u = static_cast<float>(x) / w;
        cairo_line_to(cr, x, topBand + 6 * std::sin(Tau * u * 16) + 4 * std::sin(Tau * u * 5));
    }
    cairo_close_path(cr);
    SetColor(cr, top);
    // The path is kept because the darker outline below strokes the same shape.
    cairo_fill_preserve(cr);
    SetColor(cr, topDark);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // This light strip is 5 pixels deep and hides the 2 pixels of dark outline that fall inside
    // the top edge.
    cairo_rectangle(cr, 0, 0, w, 5);
    SetColor(cr, top.Mixed(Color{1, 1, 1, 1}, 0.3f));
    cairo_fill(cr);
    return image;
}

Image DrawPlatform(const Json& map, const Palette& palette) {
    // Draws a shallower ground tile as the filling, so a platform shows the same soil and surface
    // colours as the map's ground.
    const Image ground = DrawGround(map, palette, 128, 30);
    Image image(TileWidth, 128);
    Painter painter(image);
    cairo_t* cr = *painter;
    const std::vector<Vec2> slab = {{4, 0},     {508, 0},  {500, 60}, {420, 104},
                                    {256, 126}, {92, 104}, {12, 60}};
    PathPoints(cr, slab, Curve::Smooth, Closing::Closed);
    // The clip is undone by the restore, but the path is not part of cairo's saved state. It
    // therefore survives for the stroke, which then shows its full width instead of the inner
    // half.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_set_source_surface(cr, ground.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    SetColor(cr, Color{0, 0, 0, 0.35f});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return image;
}

// The first two colours form the gradient from top to bottom and the third the highlights. Water
// and lava share the wave rows; any other kind gets clouds and jagged streaks instead of an error.
Image DrawLethal(const Json& map, const Palette& palette) {
    const Json& lethal = Require(map, "lethal");
    const std::string kind = Require(lethal, "kind").get<std::string>();
    const auto colors = ReadColors(Require(lethal, "colors"), palette);
    if (colors.size() < 3) {
        throw DescriptionError{"a lethal zone needs three colours"};
    }
    constexpr int Height = 256;
    Image image(TileWidth, Height);
    Painter painter(image);
    cairo_t* cr = *painter;
    const float w = TileWidth;
    PaintVerticalGradient(cr, Height, colors[0], colors[1]);
    if (kind == "water" || kind == "lava") {
        // Rows lie 40 pixels apart, from y = 10 to 210, and fade from alpha 0.6 to 0.2, with the
        // first drawn thicker as the surface.
        for (int row = 0; row < 6; ++row) {
            const float y = 10 + static_cast<float>(row) * 40;
            cairo_move_to(cr, 0, y);
            for (int x = 0; x <= TileWidth; x += 4) {
                // Eight whole waves fit the tile; the 0.3 cycle shift per row staggers the crests
                // without disturbing the join.
                cairo_line_to(cr, x,
                              y + 5 * std::sin(Tau * (static_cast<float>(x) / w * 8 +
                                                      static_cast<float>(row) * 0.3f)));
            }
            SetColor(cr, colors[2].WithAlpha(0.6f - 0.08f * static_cast<float>(row)));
            cairo_set_line_width(cr, row == 0 ? 6 : 3);
            cairo_stroke(cr);
        }
        if (kind == "lava") {
            for (int i = 0; i < 10; ++i) {
                const Vec2 at{Noise(41, i, 0) * w, 30 + Noise(41, i, 1) * 200};
                PaintGlow(cr, at, 8 + 10 * Noise(41, i, 2), colors[2].WithAlpha(0.8f), 0.4f);
            }
        }
    } else {
        for (int i = 0; i < 12; ++i) {
            const Vec2 at{Noise(43, i, 0) * w, Noise(43, i, 1) * Height};
            for (float shift : {-w, 0.0f, w}) {
                PaintCloud(cr, at + Vec2{shift, 0}, 60 + 50 * Noise(43, i, 2),
                           colors[1].Mixed(colors[2], 0.25f).WithAlpha(0.6f));
            }
        }
        for (int i = 0; i < 3; ++i) {
            // The streaks start at x = 80, 250 and 420.
            float x = 80 + static_cast<float>(i) * 170;
            cairo_move_to(cr, x, 0);
            // Ten steps of 28 carry each streak to y = 280, past the lower edge of 256, so it does
            // not stop short inside the picture.
            for (float y = 0; y < Height; y += 28) {
                x += (Noise(47, i, static_cast<int>(y)) - 0.5f) * 40;
                cairo_line_to(cr, x, y + 28);
            }
            SetColor(cr, colors[2].WithAlpha(0.8f));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    }
    return image;
}

// Shapes stand on y = 512, the bottom of the canvas, and DrawMapArt places the pivot at the middle
// of that edge. A new kind should keep to this ground line.
Image DrawProp(const Json& prop, const Palette& palette) {
    const std::string kind = Require(prop, "kind").get<std::string>();
    const auto c = ReadColors(Require(prop, "colors"), palette);
    if (c.size() < 2) {
        throw DescriptionError{"a prop needs two colours"};
    }
    const Color outline = c[1].Toned(0.55f);
    Image image(384, 512);
    Painter painter(image);
    cairo_t* cr = *painter;
    auto shape = [&](const std::vector<Vec2>& points, Curve curve, Color fill) {
        PathPoints(cr, points, curve, Closing::Closed);
        FillWithOutline(cr, fill, outline, 3);
    };
    if (kind == "tree") {
        shape({{176, 512},
               {208, 512},
               {202, 300},
               {240, 250},
               {196, 270},
               {192, 200},
               {186, 270},
               {140, 240},
               {182, 300}},
              Curve::Straight, c[0]);
        // A tree may give a third colour for the shaded leaves; with two colours the second is
        // used for both passes.
        for (auto [x, y, r] : {std::tuple{192.0, 170.0, 96.0},
                               {120.0, 230.0, 70.0},
                               {264.0, 226.0, 74.0},
                               {192.0, 90.0, 70.0}}) {
            cairo_arc(cr, x, y, r, 0, Tau);
            FillWithOutline(cr, c.size() > 2 ? c[2] : c[1], outline, 3);
        }
        // Smaller circles without outline, shifted upwards, cover much of the inner outlines and
        // leave the first pass showing as a rim, mostly below.
        for (auto [x, y, r] : {std::tuple{180.0, 150.0, 80.0},
                               {124.0, 218.0, 56.0},
                               {256.0, 210.0, 60.0},
                               {186.0, 80.0, 56.0}}) {
            cairo_arc(cr, x, y, r, 0, Tau);
            SetColor(cr, c[1]);
            cairo_fill(cr);
        }
    } else if (kind == "rock") {
        shape({{40, 512}, {70, 400}, {150, 330}, {260, 350}, {330, 430}, {350, 512}}, Curve::Smooth,
              c[0]);
        shape({{150, 512}, {170, 450}, {230, 430}, {280, 470}, {290, 512}}, Curve::Smooth, c[1]);
    } else if (kind == "cactus") {
        shape({{170, 512}, {170, 150}, {192, 120}, {214, 150}, {214, 512}}, Curve::Smooth, c[0]);
        // Both arms begin 2 units inside the trunk's sides at 170 and 214, so no gap opens at the
        // joint.
        shape({{172, 330}, {110, 330}, {100, 230}, {124, 220}, {134, 300}, {172, 300}},
              Curve::Smooth, c[0]);
        shape({{212, 280}, {274, 280}, {284, 190}, {262, 180}, {250, 250}, {212, 250}},
              Curve::Smooth, c[0]);
        cairo_move_to(cr, 192, 160);
        cairo_line_to(cr, 192, 500);
        SetColor(cr, c[1]);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else if (kind == "spire") {
        shape({{110, 512}, {130, 260}, {150, 120}, {200, 60}, {240, 110}, {250, 270}, {280, 512}},
              Curve::Straight, c[0]);
        shape({{150, 512}, {170, 330}, {200, 300}, {220, 512}}, Curve::Straight, c[1]);
    } else if (kind == "crystal") {
        shape({{150, 512}, {120, 300}, {170, 140}, {220, 300}, {200, 512}}, Curve::Straight, c[0]);
        shape({{200, 512}, {230, 340}, {290, 260}, {280, 420}, {250, 512}}, Curve::Straight, c[1]);
        shape({{110, 512}, {80, 400}, {100, 340}, {150, 460}}, Curve::Straight, c[1]);
        // Painted last, so the translucent glow lies over all three shards.
        PaintGlow(cr, {170, 300}, 120, c[0].WithAlpha(0.35f), 0.1f);
    } else if (kind == "pillar") {
        shape({{120, 512},
               {120, 470},
               {140, 455},
               {140, 200},
               {170, 170},
               {200, 190},
               {230, 160},
               {244, 200},
               {244, 455},
               {264, 470},
               {264, 512}},
              Curve::Straight, c[0]);
        // Each move_to opens a new line, so all three grooves are drawn by the single stroke.
        for (float x : {165.0f, 192.0f, 219.0f}) {
            cairo_move_to(cr, x, 200);
            cairo_line_to(cr, x, 450);
        }
        SetColor(cr, c[1]);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else {
        throw DescriptionError{"unknown prop kind " + kind};
    }
    return image;
}

// Moves before scaling, so x and y are in the target's pixels. Save and restore keep the transform
// from leaking into the next call.
void PaintScaled(cairo_t* cr, const Image& image, double x, double y, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image.Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

Image DrawRoom(const Image& background, const Image& ground, const Image& platform,
               const Image& prop) {
    Image room(512, 256);
    Painter painter(room);
    cairo_t* cr = *painter;
    PaintScaled(cr, background, 0, -16, 512.0 / background.Width());
    // The tile of 512 shrinks to 128, so four copies fill the width. At 64 pixels high from y =
    // 200, the lowest 8 are cut off.
    for (int x = 0; x < 512; x += 128) {
        PaintScaled(cr, ground, x, 200, 0.25);
    }
    PaintScaled(cr, platform, 300, 120, 0.3);
    // The canvas of 512 shrinks to about 102, which puts the prop's foot near y = 198, just at the
    // ground's top.
    PaintScaled(cr, prop, 40, 96, 0.2);
    return room;
}

Image DrawMapIcon(const Image& room) {
    Image icon(128, 128);
    Painter painter(icon);
    cairo_t* cr = *painter;
    PathRoundedRect(cr, 4, 4, 120, 120, 20);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // At half size the room is 256 by 128; the shift of -64 shows its middle, from x = 128 to 384
    // in the room.
    PaintScaled(cr, room, -64, 0, 0.5);
    cairo_restore(cr);
    // The frame is stroked after the restore, so the clip does not cut off its outer half.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    return icon;
}

}  // namespace

void DrawMapArt(const Descriptions& art, ArtSet& set) {
    const Vec2 size = ReadVec2(Require(art.maps, "backgroundSize"));
    for (const Json& map : Require(art.maps, "maps")) {
        const std::string name = Require(map, "name").get<std::string>();
        const std::string prefix = "map/" + name + "/";
        AtlasGroup group{"map_" + name, 256, {}};
        Image background =
            DrawBackground(map, art.palette, static_cast<int>(size.x), static_cast<int>(size.y));
        Image ground = DrawGround(map, art.palette, 256, 44);
        Image platform = DrawPlatform(map, art.palette);
        std::vector<Image> props;
        for (const Json& prop : Require(map, "props")) {
            props.push_back(DrawProp(prop, art.palette));
        }
        // The room below uses the first prop, and front() on an empty list is undefined.
        if (props.empty()) {
            throw DescriptionError{"map " + name + " needs at least one prop"};
        }
        Image room = DrawRoom(background, ground, platform, props.front());
        // The icon is drawn from the room here, before the next line moves the room away.
        group.sprites.push_back(WholeSprite(prefix + "icon", DrawMapIcon(room), {0.5f, 0.5f}));
        group.sprites.push_back(WholeSprite(prefix + "room", std::move(room), {0.5f, 0.5f}));
        group.sprites.push_back(WholeSprite(prefix + "background", std::move(background),
                                            {0.5f, 0.5f}, Edges::Extrude));
        // Ground and platform pivots sit on their walkable top edge.
        group.sprites.push_back(
            WholeSprite(prefix + "ground", std::move(ground), {0.5f, 1.0f}, Edges::Extrude));
        group.sprites.push_back(
            WholeSprite(prefix + "platform", std::move(platform), {0.5f, 1.0f}));
        group.sprites.push_back(WholeSprite(prefix + "lethal", DrawLethal(map, art.palette),
                                            {0.5f, 1.0f}, Edges::Extrude));
        size_t i = 0;
        // Walks the same array as the drawing loop above, so the counter pairs each entry with its
        // own picture.
        for (const Json& prop : Require(map, "props")) {
            Sprite sprite = TrimmedSprite(prefix + Require(prop, "name").get<std::string>(),
                                          props[i++], {192, 512});
            group.sprites.push_back(std::move(sprite));
        }
        set.atlases.push_back(std::move(group));
    }
}

}  // namespace artgen
