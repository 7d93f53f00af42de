/*
 * Paints ball and beam sprites with cairo, once for each colour variant in the art description,
 * plus one set of icons. DrawTechniqueArt reads the variants first, then for each one makes the
 * ball clips, the beam's head clip, its base and its trail. Sprites gather in a local atlas group
 * that moves into the art set at the very end, while clip controllers go into the set as they are
 * made. The icons reuse the ball and trail painters, so a change to either shows up in both
 * places.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "artgen/art_build.h"

namespace artgen {

namespace {

constexpr float Tau = 2 * std::numbers::pi_v<float>;

// Both colours are already resolved against the palette, so the painters need nothing else to tint
// their work. `color` drives the glows and the main body; `edge` shades the ball's rim and the
// outer bands of the beam.
struct Variant {
    std::string name;
    Color color;
    Color edge;
};

// Keeps the description's order. If two entries share a name, the icon lookup in DrawTechniqueArt
// takes the first.
std::vector<Variant> ReadVariants(const Descriptions& art) {
    std::vector<Variant> variants;
    for (const Json& entry : Require(art.techniques, "variants")) {
        variants.push_back({Require(entry, "name").get<std::string>(),
                            ReadColor(Require(entry, "color"), art.palette),
                            ReadColor(Require(entry, "edge"), art.palette)});
    }
    return variants;
}

// `radius` covers the glow as well as the ball: the solid disc stops at 0.64 of it, so a radius of
// 64 gives a disc of about 41 pixels. That is why callers can pass half the image size.
void PaintBall(cairo_t* cr, Vec2 centre, float radius, const Variant& v, int frame, int frames,
               int swirls) {
    PaintGlow(cr, centre, radius, v.color.WithAlpha(0.55f), 0.45f);
    // The inner circle sits up and to the left of the centre, which puts the white spot off-centre
    // as if lit from there. The outer circle is slightly larger than the disc filled below, so the
    // disc ends just short of the pure edge colour.
    cairo_pattern_t* body = cairo_pattern_create_radial(
        centre.x - radius * 0.15, centre.y - radius * 0.15, 0, centre.x, centre.y, radius * 0.66);
    cairo_pattern_add_color_stop_rgba(body, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(body, 0.45, v.color.r, v.color.g, v.color.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 1, v.edge.r, v.edge.g, v.edge.b, 1);
    cairo_set_source(cr, body);
    cairo_arc(cr, centre.x, centre.y, radius * 0.64, 0, Tau);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Swirls turn a full step per cycle so the loop is seamless.
    const float spin = Tau * static_cast<float>(frame) / static_cast<float>(frames * swirls);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The floor keeps swirls visible on small balls: a radius of 10 would give 0.9 and gets 1.2
    // instead.
    cairo_set_line_width(cr, std::max(1.2f, radius * 0.09f));
    for (int i = 0; i < swirls; ++i) {
        // With 4 frames and 3 swirls each frame adds 30 degrees, so a fifth frame would stand at
        // 120 degrees, exactly where the next swirl began.
        const float a = spin + Tau * static_cast<float>(i) / static_cast<float>(swirls);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        // Each arc spans 1.1 radians, about 63 degrees. The preceding fill or stroke has emptied
        // the path; with a current point left over, cairo would draw a line from it to the arc's
        // start.
        cairo_arc(cr, centre.x, centre.y, radius * 0.48, a, a + 1.1);
        cairo_stroke(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    PathEllipse(cr, centre + Vec2{-radius * 0.22f, -radius * 0.24f}, radius * 0.16f, radius * 0.1f);
    cairo_fill(cr);
}

void PaintBlastHead(cairo_t* cr, float size, const Variant& v, int frame) {
    // The centre is left of the middle to make room for the cone. DrawTechniqueArt passes the same
    // 0.45 and 0.5 as the clip's pivot, so the two must change together.
    const Vec2 centre{size * 0.45f, size / 2};
    const float r = size * 0.5f;
    // Frames 0 to 3 give 1, 1.1, 1 and 0.9. The period is four frames whatever the clip's length,
    // so the loop closes smoothly when the frame count is a multiple of four.
    const float flare = 1.0f + 0.1f * std::sin(static_cast<float>(frame) * Tau / 4);
    PaintGlow(cr, centre, r * flare, v.color.WithAlpha(0.6f), 0.3f);
    // A forward cone makes the head read as moving right.
    const std::vector<Vec2> cone = {centre + Vec2{-r * 0.2f, -r * 0.42f},
                                    centre + Vec2{r * 0.95f * flare, 0},
                                    centre + Vec2{-r * 0.2f, r * 0.42f}};
    // At the widest flare the tip point lies at 0.45 + 0.5 * 0.95 * 1.1, about 0.97 of the size,
    // still inside the image.
    PathPoints(cr, cone, Curve::Smooth, Closing::Closed);
    SetColor(cr, v.color.WithAlpha(0.85f));
    cairo_fill(cr);
    PaintGlow(cr, centre, r * 0.48f, Color{1, 1, 1, 1}, 0.55f);
}

Image DrawTrail(const Descriptions& art, const Variant& v) {
    const Json& d = Require(art.techniques, "blastTrail");
    const int w = d.value("width", 128);
    const int h = d.value("height", 64);
    Image image(w, h);
    Painter painter(image);
    // The gradient runs only down the height, mirrored about the middle and clear at both borders.
    // Being constant along x, it adds no seam when the texture repeats.
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(band, 0, v.color.r, v.color.g, v.color.b, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.22, v.edge.r, v.edge.g, v.edge.b, 0.55);
    cairo_pattern_add_color_stop_rgba(band, 0.38, v.color.r, v.color.g, v.color.b, 0.95);
    cairo_pattern_add_color_stop_rgba(band, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(band, 0.62, v.color.r, v.color.g, v.color.b, 0.95);
    cairo_pattern_add_color_stop_rgba(band, 0.78, v.edge.r, v.edge.g, v.edge.b, 0.55);
    cairo_pattern_add_color_stop_rgba(band, 1, v.color.r, v.color.g, v.color.b, 0);
    cairo_set_source(*painter, band);
    cairo_paint(*painter);
    cairo_pattern_destroy(band);
    // Streaks repeat with the texture's width, so the beam tiles without a seam.
    const int streaks = d.value("streaks", 3);
    cairo_set_line_width(*painter, 1.6);
    for (int s = 0; s < streaks; ++s) {
        // Three streaks sit at 0.3, 0.5 and 0.7 of the height. The max keeps a single streak from
        // dividing by zero and leaves it at 0.3.
        const float offset = h * (0.3f + 0.4f * static_cast<float>(s) / std::max(1, streaks - 1));
        // Goes up to and including w, so the line reaches the right border. Streak s makes s + 1
        // whole waves, which brings it back to its starting height there.
        for (int x = 0; x <= w; ++x) {
            const float y = offset + std::sin(Tau * static_cast<float>(x) / static_cast<float>(w) *
                                              static_cast<float>(s + 1)) *
                                         h * 0.06f;
            x == 0 ? cairo_move_to(*painter, x, y) : cairo_line_to(*painter, x, y);
        }
        cairo_set_source_rgba(*painter, 1, 1, 1, 0.45);
        cairo_stroke(*painter);
    }
    return image;
}

Image DrawTechniqueIcon(const Descriptions& art, const std::string& kind, const Variant& v) {
    const Json& d = Require(art.techniques, "icons");
    const int size = d.value("size", 128);
    const float s = static_cast<float>(size);
    Image image(size, size);
    Painter painter(image);
    cairo_t* cr = *painter;
    cairo_arc(cr, s / 2, s / 2, s * 0.46, 0, Tau);
    FillWithOutline(cr, ReadColor(Require(d, "back"), art.palette),
                    ReadColor(Require(d, "rim"), art.palette), s * 0.025f);
    if (kind == "ball") {
        PaintBall(cr, {s / 2, s / 2}, s * 0.34f, v, 0, 4, 3);
    } else if (kind == "small") {
        for (int i = 0; i < 3; ++i) {
            // The three balls climb from lower left to upper right, and passing i as the frame
            // turns the swirls of each by a further 45 degrees.
            PaintBall(cr,
                      {s * (0.3f + 0.2f * static_cast<float>(i)),
                       s * (0.62f - 0.12f * static_cast<float>(i))},
                      s * 0.13f, v, i, 4, 2);
        }
    } else if (kind == "blast") {
        // The clip, slightly inside the disc's edge, and the scaling below apply to the trail
        // alone; the restore drops them so that the two glows use plain icon coordinates.
        cairo_save(cr);
        cairo_arc(cr, s / 2, s / 2, s * 0.44, 0, Tau);
        cairo_clip(cr);
        const Image trail = DrawTrail(art, v);
        cairo_translate(cr, s * 0.05, s * 0.32);
        // Fits the trail into 0.7 by 0.36 of the icon whatever its own size. Starting at 0.32
        // down, it is centred on the middle: 0.32 + 0.18 = 0.5.
        cairo_scale(cr, s * 0.7 / trail.Width(), s * 0.36 / trail.Height());
        cairo_set_source_surface(cr, trail.Surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        PaintGlow(cr, {s * 0.72f, s / 2}, s * 0.22f, v.color.WithAlpha(0.9f), 0.35f);
        PaintGlow(cr, {s * 0.72f, s / 2}, s * 0.11f, Color{1, 1, 1, 1}, 0.5f);
    } else {
        // Any kind not matched above lands here; the caller's list sends only "bomb".
        PaintBall(cr, {s / 2, s * 0.42f}, s * 0.3f, v, 1, 4, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, s * 0.035);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (float x : {0.38f, 0.62f}) {
            cairo_move_to(cr, s * x, s * 0.86);
            // Each stroke leans 30 percent of the way to the middle as it rises: 0.38 goes to
            // 0.416 and 0.62 to 0.584.
            cairo_line_to(cr, s * (x + (0.5f - x) * 0.3f), s * 0.7);
            cairo_stroke(cr);
        }
    }
    return image;
}

}  // namespace

void DrawTechniqueArt(const Descriptions& art, ArtSet& set) {
    AtlasGroup group{"techniques", 256, {}};
    const std::vector<Variant> variants = ReadVariants(art);
    for (const Variant& v : variants) {
        for (const Json& ball : Require(art.techniques, "balls")) {
            const std::string name =
                "technique/" + Require(ball, "name").get<std::string>() + "_" + v.name;
            const int size = Require(ball, "size").get<int>();
            const int frames = ball.value("frames", 4);
            const auto names =
                DrawClipFrames(group, name, frames, size, {0.5f, 0.5f}, [&](cairo_t* cr, int f) {
                    PaintBall(cr, {size / 2.0f, size / 2.0f}, size / 2.0f, v, f, frames,
                              ball.value("swirls", 3));
                });
            set.controllers.push_back(
                ClipController(name, names, ReadFloat(ball, "fps", 12), Looping::Repeat));
        }
        const Json& head = Require(art.techniques, "blastHead");
        const int headSize = Require(head, "size").get<int>();
        const std::string headName = "technique/blast_head_" + v.name;
        const auto names = DrawClipFrames(
            group, headName, head.value("frames", 4), headSize, {0.45f, 0.5f},
            [&](cairo_t* cr, int f) { PaintBlastHead(cr, static_cast<float>(headSize), v, f); });
        set.controllers.push_back(
            ClipController(headName, names, ReadFloat(head, "fps", 14), Looping::Repeat));
        const int baseSize = Require(Require(art.techniques, "blastBase"), "size").get<int>();
        Image base(baseSize, baseSize);
        {
            // The inner scope ends the painter before the image is moved into its sprite.
            Painter painter(base);
            const Vec2 c{baseSize / 2.0f, baseSize / 2.0f};
            PaintGlow(*painter, c, baseSize / 2.0f, v.color.WithAlpha(0.75f), 0.3f);
            PaintGlow(*painter, c, baseSize / 4.0f, Color{1, 1, 1, 1}, 0.5f);
        }
        group.sprites.push_back(
            WholeSprite("technique/blast_base_" + v.name, std::move(base), {0.5f, 0.5f}));
        // The trail's pivot sits at its left middle: the beam's tail end.
        group.sprites.push_back(WholeSprite("technique/blast_trail_" + v.name, DrawTrail(art, v),
                                            {0.0f, 0.5f}, Edges::Extrude));
    }
    const Json& icons = Require(art.techniques, "icons");
    const std::string iconVariant = icons.value("variant", std::string("blue"));
    // Icons are drawn in one variant only, and a name that matches none is an error rather than a
    // silent fallback. The iterator stays valid because the vector no longer changes.
    const auto variant = std::find_if(variants.begin(), variants.end(),
                                      [&](const Variant& v) { return v.name == iconVariant; });
    if (variant == variants.end()) {
        throw DescriptionError{"technique icons name unknown variant " + iconVariant};
    }
    for (const char* kind : {"ball", "small", "blast", "bomb"}) {
        group.sprites.push_back(WholeSprite(std::string("icon/technique/") + kind,
                                            DrawTechniqueIcon(art, kind, *variant), {0.5f, 0.5f}));
    }
    set.atlases.push_back(std::move(group));
}

}  // namespace artgen
