/*
 * Supplies the small vector and colour arithmetic used for drawing, along with helpers that build
 * cairo paths and paint them. The Path functions append to the current path and leave colour, fill
 * and stroke to the caller, so several shapes can be painted as one. PaintGlow and FillWithOutline
 * do paint, and they consume the path as they finish.
 */
#include "artgen/paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

float Vec2::Length() const {
    return std::sqrt(x * x + y * y);
}

// A vector too short to have a reliable direction becomes {1, 0}, which avoids a division by zero
// and lets PathCapsule draw a limb of zero length.
Vec2 Vec2::Normalized() const {
    const float length = Length();
    return length > 1e-6f ? Vec2{x / length, y / length} : Vec2{1, 0};
}

// Positive angles turn x towards y: {1, 0} rotated by 90 becomes {0, 1}, which is
// counter-clockwise while y points up.
Vec2 Vec2::Rotated(float degrees) const {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {x * c - y * s, x * s + y * c};
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

Color Color::Mixed(Color o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Color Grey(float tone, float alpha) {
    return {tone, tone, tone, alpha};
}

// Returns null for an unknown name. Otherwise the pointer refers to the palette's own entry, so it
// must not outlive the palette.
const Color* Palette::Find(const std::string& name) const {
    const auto found = colors_.find(name);
    return found == colors_.end() ? nullptr : &found->second;
}

// Straight mode, or fewer than three points, gives plain line segments. Otherwise a smooth curve
// passes through all the points, and a closed one gets an extra segment from the last point back
// to the first.
void PathPoints(cairo_t* cr, const std::vector<Vec2>& points, Curve curve, Closing closing) {
    const size_t n = points.size();
    if (n == 0) {
        return;
    }
    cairo_move_to(cr, points[0].x, points[0].y);
    if (curve == Curve::Straight || n < 3) {
        for (size_t i = 1; i < n; ++i) {
            cairo_line_to(cr, points[i].x, points[i].y);
        }
    } else {
        const bool closed = closing == Closing::Closed;
        const size_t segments = closed ? n : n - 1;
        // Neighbours past the ends wrap round on a closed curve and repeat the end point on an
        // open one. With 4 points, at(-1) is point 3 when closed and point 0 when open. Adding n
        // before the second modulo keeps a negative index in range.
        auto at = [&](long i) {
            if (closed) {
                return points[static_cast<size_t>(
                    (i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
            }
            return points[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
        };
        for (size_t i = 0; i < segments; ++i) {
            const long k = static_cast<long>(i);
            const Vec2 p0 = at(k - 1);
            const Vec2 p1 = at(k);
            const Vec2 p2 = at(k + 1);
            const Vec2 p3 = at(k + 2);
            // Converts a Catmull-Rom segment to a cubic Bezier. The tangent at a point is half the
            // vector between its neighbours, and a Bezier handle is a third of the tangent, hence
            // one sixth. Adjoining segments share that tangent, so there is no kink.
            const Vec2 c1 = p1 + (p2 - p0) * (1.0f / 6.0f);
            const Vec2 c2 = p2 - (p3 - p1) * (1.0f / 6.0f);
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
        }
    }
    if (closing == Closing::Closed) {
        cairo_close_path(cr);
    }
}

// Draws a limb with radius ra at a and rb at b. Cairo joins the first arc to the second with a
// straight line and closing the path adds the other side. The arcs bulge outwards provided the
// normal is the direction turned by +90 degrees.
void PathCapsule(cairo_t* cr, Vec2 a, Vec2 b, float ra, float rb, Caps caps) {
    const Vec2 direction = (b - a).Normalized();
    const Vec2 normal = direction.Perpendicular();
    const double angle = std::atan2(normal.y, normal.x);
    cairo_new_sub_path(cr);
    if (caps == Caps::Round) {
        cairo_arc(cr, a.x, a.y, ra, angle, angle + std::numbers::pi);
        cairo_arc(cr, b.x, b.y, rb, angle + std::numbers::pi, angle + 2 * std::numbers::pi);
    } else {
        const Vec2 points[] = {a + normal * ra, a - normal * ra, b - normal * rb, b + normal * rb};
        cairo_move_to(cr, points[0].x, points[0].y);
        for (int i = 1; i < 4; ++i) {
            cairo_line_to(cr, points[i].x, points[i].y);
        }
    }
    cairo_close_path(cr);
}

void PathEllipse(cairo_t* cr, Vec2 centre, float rx, float ry) {
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    // A zero scale would make the matrix singular and put the cairo context into an error state,
    // so tiny or flat ellipses keep a minimal radius.
    cairo_scale(cr, std::max(rx, 0.01f), std::max(ry, 0.01f));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void PathRoundedRect(cairo_t* cr, float x, float y, float w, float h, float radius) {
    // Limits the radius to half the shorter side so that opposite corners cannot overlap: a 10 by
    // 4 box asked for radius 3 gets 2.
    const float r = std::min({radius, w / 2, h / 2});
    const double q = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -q, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, q);
    cairo_arc(cr, x + r, y + h - r, r, q, 2 * q);
    cairo_arc(cr, x + r, y + r, r, 2 * q, 3 * q);
    cairo_close_path(cr);
}

void SetColor(cairo_t* cr, Color color) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
}

// Full colour reaches out to the fraction core of the radius and then fades to nothing. Call it
// with an empty path, since cairo_arc would otherwise draw a line from the current point.
void PaintGlow(cairo_t* cr, Vec2 centre, float radius, Color color, float core) {
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(centre.x, centre.y, 0, centre.x, centre.y, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0, color.r, color.g, color.b, color.a);
    // Staying below 1 leaves room for the fade before the last stop, which repeats the colour with
    // zero alpha so that the hue holds.
    cairo_pattern_add_color_stop_rgba(glow, std::clamp(core, 0.0f, 0.99f), color.r, color.g,
                                      color.b, color.a);
    cairo_pattern_add_color_stop_rgba(glow, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// Paints the current path. The stroke straddles the edge and the fill covers its inner half, so a
// width of 0.7 strokes 1.4 and leaves 0.7 outside an opaque shape. The stroke must preserve the
// path or the fill would have nothing left to paint.
void FillWithOutline(cairo_t* cr, Color fill, Color outline, float outlineWidth) {
    if (outlineWidth > 0) {
        SetColor(cr, outline);
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, fill);
    cairo_fill(cr);
}

}  // namespace artgen
