/*
 * Paints one frame of an aura around a posed skeleton: a glow with flames or sparks, expanding
 * rings with a pillar of light, or bolts. PaintAura measures the body with BodyBox, places its
 * shapes relative to that box and leaves the drawing to the small helpers. Nothing is remembered
 * between frames: the flicker comes from Noise, a pure function of seed, item index and frame, so
 * equal arguments give the same picture on each run. Flame tips lie at larger y than their bases,
 * so the shapes expect a y axis that grows towards the head.
 */
#include "artgen/aura_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

// Hashes the three integers into a repeatable value in [0, 1). Unsigned arithmetic lets the
// products wrap, and negative inputs are fine. Only the low 24 bits are kept, because a float
// holds them exactly; the largest result is 16777215/16777216, so it never rounds up to 1.
float Noise(int seed, int a, int b) {
    uint32_t h = static_cast<uint32_t>(seed) * 73856093u ^ static_cast<uint32_t>(a) * 19349663u ^
                 static_cast<uint32_t>(b) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

namespace {

// Starts inside out, so the first Add sets all four sides. A box that got no point stays inverted,
// with minX at 1e9 and maxX at -1e9.
struct Box {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    void Add(Vec2 p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
};

Box BodyBox(const Skeleton& skeleton, const PosedSkeleton& posed) {
    Box box;
    for (size_t i = 0; i < skeleton.Bones().size(); ++i) {
        const Bone& bone = skeleton.Bones()[i];
        if (bone.width0 > 0) {
            // Half the larger end width is used at both ends, so the box may be slightly roomy but
            // does not cut into the limb. Widths 8 and 12 give r = 6, and a bone from (10, 10) to
            // (10, 30) covers 4..16 by 4..36.
            const float r = std::max(bone.width0, bone.width1) / 2;
            for (Vec2 p : {posed.Start(static_cast<int>(i)), posed.End(static_cast<int>(i))}) {
                box.Add(p + Vec2{r, r});
                box.Add(p - Vec2{r, r});
            }
        }
    }
    return box;
}

// The body's silhouette widened by `pad`, painted at one alpha so overlaps do not add up.
void PaintSilhouette(cairo_t* cr, const Skeleton& skeleton, const PosedSkeleton& posed, float pad,
                     Color color) {
    // Limbs are drawn opaque into a temporary group, and the alpha is applied once when the group
    // is painted. Stroking with color.a directly would darken every joint where two bones overlap.
    // The group also restores the line cap and width when popped.
    cairo_push_group(cr);
    SetColor(cr, color.WithAlpha(1));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (size_t i = 0; i < skeleton.Bones().size(); ++i) {
        const Bone& bone = skeleton.Bones()[i];
        if (bone.width0 <= 0 || bone.base == "tail") {
            continue;
        }
        const Vec2 a = posed.Start(static_cast<int>(i));
        const Vec2 b = posed.End(static_cast<int>(i));
        cairo_set_line_width(cr, (bone.width0 + bone.width1) / 2 + pad * 2);
        cairo_move_to(cr, a.x, a.y);
        // The small shift gives a bone whose ends coincide a segment with some length, so its
        // round caps still show as a dot.
        cairo_line_to(cr, b.x + 0.01, b.y);
        cairo_stroke(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, color.a);
}

// `width` is half the base: the outline runs from -width to +width, narrows to 0.7 of that at 45%
// of the height and ends in a tip moved sideways by `sway`. The last point dips below the base to
// round it off.
void PaintFlame(cairo_t* cr, Vec2 base, float width, float height, float sway, Color color) {
    const std::vector<Vec2> points = {
        base + Vec2{-width, 0},    base + Vec2{-width * 0.7f, height * 0.45f},
        base + Vec2{sway, height}, base + Vec2{width * 0.7f, height * 0.45f},
        base + Vec2{width, 0},     base + Vec2{0, -width * 0.8f}};
    PathPoints(cr, points, Curve::Smooth, Closing::Closed);
    SetColor(cr, color);
    cairo_fill(cr);
}

void PaintBolt(cairo_t* cr, Vec2 from, Vec2 to, int seed, int frame, int index, Color color) {
    cairo_move_to(cr, from.x, from.y);
    const Vec2 step = (to - from) * (1.0f / 5.0f);
    const Vec2 normal = step.Perpendicular().Normalized();
    for (int k = 1; k < 5; ++k) {
        // The four inner points move up to 4.5 units to either side of the straight line, while
        // both ends stay fixed. index * 7 + k keeps the noise inputs of different bolts apart:
        // bolt 0 uses 1 to 4, bolt 1 uses 8 to 11.
        const float jitter = (Noise(seed, index * 7 + k, frame) - 0.5f) * 9.0f;
        const Vec2 p = from + step * static_cast<float>(k) + normal * jitter;
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_line_to(cr, to.x, to.y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    SetColor(cr, color.WithAlpha(color.a * 0.5f));
    cairo_set_line_width(cr, 3.2);
    // The path must survive this wide, half-transparent stroke, since the thin bright core below
    // follows the same line.
    cairo_stroke_preserve(cr);
    SetColor(cr, color);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

}  // namespace

void PaintAura(cairo_t* cr, const Skeleton& skeleton, const PosedSkeleton& posed,
               const AuraParams& params, int frame, Color tint) {
    // The skeleton needs at least one bone with width0 above zero; otherwise the box is still
    // inverted and the shapes land far off the canvas.
    const Box box = BodyBox(skeleton, posed);
    const Color light = tint.WithAlpha(params.alpha);
    const float pulse = 1.0f + 0.08f * std::sin(static_cast<float>(frame) * 1.9f);
    switch (params.kind) {
        case AuraKind::Glow:
        case AuraKind::Flames:
        case AuraKind::Sparks: {
            // Rings from wide and faint to tight and bright read as a soft glow without a blur.
            for (int ring = 0; ring < 4; ++ring) {
                // The pads are 1.0, 0.8, 0.6 and 0.4 of the pulsing pad. Every pass covers the
                // area of the narrower ones after it, so opacity builds up towards the body.
                const float pad = params.pad * pulse * (1.0f - 0.2f * static_cast<float>(ring));
                PaintSilhouette(cr, skeleton, posed, pad, light.WithAlpha(params.alpha * 0.3f));
            }
            const bool big = params.kind == AuraKind::Flames;
            // Glow and Sparks get half the flames, rounded down. A count of 1 gives zero there,
            // and the loop is then skipped before u divides by it.
            const int flames = big ? params.count : params.count / 2;
            for (int i = 0; i < flames; ++i) {
                // Each flame sits in the middle of its slot: four flames give u = 0.125, 0.375,
                // 0.625 and 0.875, and arch = 0.25, 0.75, 0.75 and 0.25.
                const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(flames);
                const float x =
                    box.minX - params.pad * 0.6f + (box.maxX - box.minX + params.pad * 1.2f) * u;
                const float arch = 1.0f - std::abs(u - 0.5f) * 2.0f;  // taller in the middle
                const float y = box.minY + (box.maxY - box.minY) *
                                               (big ? 0.1f + 0.55f * arch : 0.55f + 0.35f * arch);
                const float h = params.height * (0.55f + 0.45f * Noise(params.seed, i, frame)) *
                                (big ? 1.0f + arch : 0.6f + arch * 0.6f);
                const float sway = (Noise(params.seed + 1, i, frame) - 0.5f) * params.height * 0.5f;
                PaintFlame(cr, {x, y}, big ? 5.5f : 4.0f, h, sway,
                           light.WithAlpha(params.alpha * 0.55f));
            }
            if (params.kind == AuraKind::Sparks) {
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                for (int i = 0; i < params.count; ++i) {
                    // Multiplying the frame by 3 and adding 0, 1 or 2 gives x, y and length
                    // separate noise inputs that no other frame of the sparks reuses.
                    const float x =
                        box.minX - params.pad +
                        (box.maxX - box.minX + params.pad * 2) * Noise(params.seed, i, frame * 3);
                    const float y = box.minY + (box.maxY - box.minY + params.height) *
                                                   Noise(params.seed, i, frame * 3 + 1);
                    const float len = 3.0f + 4.0f * Noise(params.seed, i, frame * 3 + 2);
                    SetColor(cr, tint.WithAlpha(std::min(1.0f, params.alpha * 1.6f)));
                    cairo_set_line_width(cr, 1.3);
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x, y + len);
                    cairo_stroke(cr);
                }
            }
            break;
        }
        case AuraKind::Ring: {
            const float cx = (box.minX + box.maxX) / 2;
            const float t = static_cast<float>(frame % 4) / 4.0f;
            for (int k = 0; k < 2; ++k) {
                // The two rings are half a cycle apart: frame 1 has phases 0.25 and 0.75. Each
                // widens from pad towards pad + height as it fades, so the jump back to the start
                // happens when it is faint.
                const float phase = std::fmod(t + 0.5f * static_cast<float>(k), 1.0f);
                const float rx = params.pad + params.height * phase;
                PathEllipse(cr, {cx, box.minY + 2}, rx, rx * 0.22f);
                SetColor(cr, light.WithAlpha(params.alpha * (1.0f - phase)));
                cairo_set_line_width(cr, 2.2);
                cairo_stroke(cr);
            }
            cairo_pattern_t* pillar =
                cairo_pattern_create_linear(0, box.minY, 0, box.maxY + params.height);
            cairo_pattern_add_color_stop_rgba(pillar, 0, tint.r, tint.g, tint.b,
                                              params.alpha * 0.35);
            cairo_pattern_add_color_stop_rgba(pillar, 1, tint.r, tint.g, tint.b, 0);
            PathEllipse(cr, {cx, (box.minY + box.maxY + params.height) / 2}, params.pad + 10,
                        (box.maxY - box.minY + params.height) / 2);
            cairo_set_source(cr, pillar);
            cairo_fill(cr);
            // cairo_set_source took its own reference, so this only drops the one from creation.
            cairo_pattern_destroy(pillar);
            break;
        }
        case AuraKind::Bolts: {
            for (int i = 0; i < params.count; ++i) {
                const float a = Noise(params.seed, i, frame) * 6.2831f;
                const float r0 = 6.0f + 8.0f * Noise(params.seed + 2, i, frame);
                const Vec2 centre{
                    (box.minX + box.maxX) / 2 + std::cos(a) * (box.maxX - box.minX) * 0.45f,
                    (box.minY + box.maxY) / 2 + std::sin(a) * (box.maxY - box.minY) * 0.45f};
                // Turning 1.2 radians away from the outward direction makes bolts slant across the
                // outline. A bolt is 2 * r0 + pad long: r0 = 10 and pad = 8 give 28.
                const Vec2 dir = Vec2{std::cos(a + 1.2f), std::sin(a + 1.2f)};
                PaintBolt(cr, centre - dir * r0, centre + dir * (r0 + params.pad), params.seed,
                          frame, i, tint.WithAlpha(std::min(1.0f, params.alpha * 1.8f)));
            }
            break;
        }
    }
}

}  // namespace artgen
