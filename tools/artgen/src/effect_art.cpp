/*
 * Draws the effect sprites frame by frame and adds them to the art set as one atlas, with a
 * controller for each clip. DrawEffectArt reads the descriptions, and its frame callbacks turn a
 * frame number into a time t that the painters map to size, colour and opacity. The painters hold
 * no state: their irregularity comes from Noise with the clip's seed, so a puff or ray keeps its
 * random traits through the whole clip. One-shot clips run towards fading out, while charge clips
 * are built to loop.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "artgen/art_build.h"
#include "artgen/aura_painter.h"

namespace artgen {

namespace {

constexpr float Tau = 2 * std::numbers::pi_v<float>;

struct EffectColors {
    Color core, mid, outer, smoke, spark;
};

struct Clip {
    std::string kind;
    float size = 0;
    int frames = 1;
    // The number of repeated parts, whatever the kind draws: puffs, flying streaks, rays or star
    // points.
    int puffs = 8;
    int seed = 1;
};

void PaintFireball(cairo_t* cr, const Clip& clip, const EffectColors& c, float t) {
    const Vec2 centre{clip.size / 2, clip.size / 2};
    const float r = clip.size / 2;
    if (t < 0.3f) {
        PaintGlow(cr, centre, r * (0.35f + t * 1.6f), c.core.WithAlpha(1 - t), 0.4f);
    }
    // Full opacity lasts until t is about 0.27 and reaches zero at about 0.93, so at the final t
    // of 0.95 the puffs are gone.
    const float fade = std::clamp(1.4f - t * 1.5f, 0.0f, 1.0f);
    for (int i = 0; i < clip.puffs; ++i) {
        const float a = Tau * static_cast<float>(i) / static_cast<float>(clip.puffs) +
                        Noise(clip.seed, i, 0) * 0.6f;
        // The square root makes the burst fast at first and slower later: the base reach is 0.4 r
        // at t = 0.25 and 0.65 r at t = 1. Noise then scales it by 0.7 to 1.2 for each puff.
        const float reach =
            r * (0.15f + 0.5f * std::sqrt(t)) * (0.7f + 0.5f * Noise(clip.seed, i, 1));
        const Vec2 p = centre + Vec2{std::cos(a), std::sin(a)} * reach;
        const float pr = r * (0.22f + 0.18f * Noise(clip.seed, i, 2)) * (0.6f + t);
        // Puffs go from mid to outer colour before t = 0.45, then from outer towards smoke.
        const Color colour =
            t < 0.45f ? c.mid.Mixed(c.outer, t * 2) : c.outer.Mixed(c.smoke, (t - 0.45f) * 1.8f);
        PaintGlow(cr, p, pr, colour.WithAlpha(fade), 0.6f);
    }
    if (t < 0.55f) {
        PaintGlow(cr, centre, r * (0.45f - t * 0.4f), c.core.WithAlpha(fade), 0.5f);
    }
}

void PaintShockRing(cairo_t* cr, const Clip& clip, const EffectColors& c, float t) {
    const Vec2 centre{clip.size / 2, clip.size / 2};
    const float r = clip.size / 2;
    const float ring = r * (0.2f + 0.75f * std::sqrt(t));
    const float fade = 1 - t;
    cairo_arc(cr, centre.x, centre.y, ring, 0, Tau);
    SetColor(cr, c.mid.WithAlpha(fade * 0.9f));
    cairo_set_line_width(cr, r * 0.12f * fade + 1);
    cairo_stroke(cr);
    // cairo_arc would draw a line from any current point, so this relies on the stroke above
    // having cleared the path.
    cairo_arc(cr, centre.x, centre.y, ring * 0.92f, 0, Tau);
    SetColor(cr, c.core.WithAlpha(fade));
    cairo_set_line_width(cr, r * 0.04f * fade + 0.5f);
    cairo_stroke(cr);
    PaintGlow(cr, centre, r * 0.4f * (1 - t), c.core.WithAlpha(fade), 0.3f);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < clip.puffs; ++i) {
        // The angle is pure noise, so streaks bunch up irregularly, unlike the nearly even rays of
        // PaintSpark.
        const float a = Tau * Noise(clip.seed, i, 0);
        const Vec2 dir{std::cos(a), std::sin(a)};
        const float d = ring * (0.8f + 0.3f * Noise(clip.seed, i, 1));
        cairo_move_to(cr, centre.x + dir.x * d, centre.y + dir.y * d);
        cairo_line_to(cr, centre.x + dir.x * (d + r * 0.12f), centre.y + dir.y * (d + r * 0.12f));
        SetColor(cr, c.spark.WithAlpha(fade));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void PaintSpark(cairo_t* cr, const Clip& clip, const EffectColors& c, float t) {
    const Vec2 centre{clip.size / 2, clip.size / 2};
    const float r = clip.size / 2;
    const float fade = 1 - t;
    PaintGlow(cr, centre, r * (0.3f + 0.3f * t), c.core.WithAlpha(fade), 0.2f);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < clip.puffs; ++i) {
        const float a = Tau * static_cast<float>(i) / static_cast<float>(clip.puffs) +
                        Noise(clip.seed, i, 0) * 0.4f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        const float inner = r * (0.15f + 0.55f * t);
        // Rays move outwards while they shorten: at t = 0.5 they start at 0.425 r and are 0.125 to
        // 0.25 r long.
        const float outer = inner + r * (0.25f + 0.25f * Noise(clip.seed, i, 1)) * fade;
        cairo_move_to(cr, centre.x + dir.x * inner, centre.y + dir.y * inner);
        cairo_line_to(cr, centre.x + dir.x * outer, centre.y + dir.y * outer);
        SetColor(cr, c.spark.WithAlpha(fade));
        cairo_set_line_width(cr, r * 0.09f * fade + 1);
        // Keeps the path so that the thinner core-coloured stroke runs along the same ray.
        cairo_stroke_preserve(cr);
        SetColor(cr, c.core.WithAlpha(fade));
        cairo_set_line_width(cr, r * 0.035f * fade + 0.5f);
        cairo_stroke(cr);
    }
}

void PaintStar(cairo_t* cr, const Clip& clip, const EffectColors& c, float t) {
    const Vec2 centre{clip.size / 2, clip.size / 2};
    const float r = clip.size / 2 * (0.5f + 0.5f * std::sqrt(t));
    const float fade = 1 - t * t;
    std::vector<Vec2> star;
    // Fewer than three points would not enclose a star. Each point adds a tip and a notch, so 5
    // points make 10 vertices, 36 degrees apart.
    const int points = std::max(3, clip.puffs);
    for (int i = 0; i < points * 2; ++i) {
        const float a = Tau * static_cast<float>(i) / static_cast<float>(points * 2) + 0.3f;
        const float reach = i % 2 == 0 ? r * 0.9f : r * 0.22f;
        star.push_back(centre + Vec2{std::cos(a), std::sin(a)} * reach);
    }
    PathPoints(cr, star, Curve::Straight, Closing::Closed);
    SetColor(cr, c.spark.WithAlpha(fade));
    cairo_fill(cr);
    PaintGlow(cr, centre, r * 0.45f, c.core.WithAlpha(fade), 0.4f);
    cairo_arc(cr, centre.x, centre.y, r * 0.95f, 0, Tau);
    SetColor(cr, c.core.WithAlpha(fade * 0.6f));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void PaintCharge(cairo_t* cr, float size, int frame, int frames, int particles, Color color) {
    const Vec2 centre{size / 2, size / 2};
    const float r = size / 2;
    // t stops short of 1, because the frame after the last one is frame 0 again; a frame at t = 1
    // would repeat it. `frames` must be above zero.
    const float t = static_cast<float>(frame) / static_cast<float>(frames);
    PaintGlow(cr, centre, r * (0.42f + 0.08f * std::sin(t * Tau)), color.WithAlpha(0.7f), 0.3f);
    PaintGlow(cr, centre, r * 0.2f, Color{1, 1, 1, 1}, 0.5f);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Particles fall inwards and wrap, so the loop has no jump.
    for (int i = 0; i < particles; ++i) {
        // The extra 0, 0.4 or 0.8 radians breaks up the even spacing.
        const float a = Tau * static_cast<float>(i) / static_cast<float>(particles) +
                        0.4f * static_cast<float>(i % 3);
        // Each particle starts at its own point in the cycle. With 10 particles, number 8 at t =
        // 0.5 has phase 1.3 - 1 = 0.3 and sits at 0.74 r. It brightens on the way in and returns
        // to the rim at its dimmest.
        const float phase =
            std::fmod(t + static_cast<float>(i) / static_cast<float>(particles), 1.0f);
        const float d = r * (0.95f - 0.7f * phase);
        const Vec2 dir{std::cos(a), std::sin(a)};
        cairo_move_to(cr, centre.x + dir.x * d, centre.y + dir.y * d);
        cairo_line_to(cr, centre.x + dir.x * (d + r * 0.14f), centre.y + dir.y * (d + r * 0.14f));
        SetColor(cr, color.Mixed(Color{1, 1, 1, 1}, 0.4f).WithAlpha(0.35f + 0.65f * phase));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
}

}  // namespace

void DrawEffectArt(const Descriptions& art, ArtSet& set) {
    AtlasGroup group{"effects", 256, {}};
    const Json& colors = Require(art.effects, "colors");
    const EffectColors c{ReadColor(Require(colors, "core"), art.palette),
                         ReadColor(Require(colors, "mid"), art.palette),
                         ReadColor(Require(colors, "outer"), art.palette),
                         ReadColor(Require(colors, "smoke"), art.palette),
                         ReadColor(Require(colors, "spark"), art.palette)};
    for (const Json& entry : Require(art.effects, "clips")) {
        const std::string name = "effect/" + Require(entry, "name").get<std::string>();
        // Aggregate initialisation goes by position, so this order must match the fields of Clip.
        const Clip clip{Require(entry, "kind").get<std::string>(),
                        Require(entry, "size").get<float>(), entry.value("frames", 8),
                        entry.value("puffs", 8), entry.value("seed", 1)};
        const auto names = DrawClipFrames(
            group, name, clip.frames, static_cast<int>(clip.size), {0.5f, 0.5f},
            [&](cairo_t* cr, int f) {
                // Frames run to t = 1, so the held last frame is all but empty.
                const float t = static_cast<float>(f + 1) / static_cast<float>(clip.frames);
                if (clip.kind == "fireball") {
                    // Scaling t keeps the last frame just short of the end: a shock ring still has
                    // 0.05 opacity there, and a star at 0.9 has 0.19.
                    PaintFireball(cr, clip, c, t * 0.95f);
                } else if (clip.kind == "shockring") {
                    PaintShockRing(cr, clip, c, t * 0.95f);
                } else if (clip.kind == "spark") {
                    PaintSpark(cr, clip, c, t * 0.9f);
                } else if (clip.kind == "star") {
                    PaintStar(cr, clip, c, t * 0.9f);
                } else {
                    // The kind is checked only here, while a frame is being drawn.
                    throw DescriptionError{"effect " + name + " has unknown kind " + clip.kind};
                }
            });
        set.controllers.push_back(
            ClipController(name, names, ReadFloat(entry, "fps", 20), Looping::Once));
    }
    const Json& charge = Require(art.effects, "charge");
    const int size = Require(charge, "size").get<int>();
    const int frames = charge.value("frames", 6);
    // Every technique variant gets its own charge loop; only the name and colour differ, while
    // size, frame count, particles and speed are shared.
    for (const Json& variant : Require(art.techniques, "variants")) {
        const std::string name = "effect/charge_" + Require(variant, "name").get<std::string>();
        const Color color = ReadColor(Require(variant, "color"), art.palette);
        const auto names =
            DrawClipFrames(group, name, frames, size, {0.5f, 0.5f}, [&](cairo_t* cr, int f) {
                PaintCharge(cr, static_cast<float>(size), f, frames, charge.value("particles", 10),
                            color);
            });
        set.controllers.push_back(
            ClipController(name, names, ReadFloat(charge, "fps", 14), Looping::Repeat));
    }
    // Moved in only after both loops have added their frames; `group` must not be used afterwards.
    set.atlases.push_back(std::move(group));
}

}  // namespace artgen
