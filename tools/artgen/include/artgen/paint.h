// Colours, 2D points and the cairo path helpers every painter shares.
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

namespace artgen {

struct Vec2 {
    float x = 0;
    float y = 0;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    float Length() const;
    Vec2 Normalized() const;
    Vec2 Perpendicular() const { return {-y, x}; }
    Vec2 Rotated(float degrees) const;
};

Vec2 Lerp(Vec2 a, Vec2 b, float t);

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // Multiplies the colour (not alpha) by a grey tone, the way a runtime tint multiplies a sprite.
    Color Toned(float tone) const { return {r * tone, g * tone, b * tone, a}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color Mixed(Color o, float t) const;
};

Color Grey(float tone, float alpha = 1);

class Palette {
public:
    void Add(const std::string& name, Color color) { colors_[name] = color; }
    const Color* Find(const std::string& name) const;

private:
    std::map<std::string, Color> colors_;
};

enum class Closing { Open, Closed };
enum class Curve { Straight, Smooth };

// Adds a polyline or polygon to the current path; Smooth runs a Catmull-Rom spline through the
// points.
void PathPoints(cairo_t* cr, const std::vector<Vec2>& points, Curve curve, Closing closing);
// A tapered capsule from a (radius ra) to b (radius rb); flat ends cut it square.
enum class Caps { Round, Flat };
void PathCapsule(cairo_t* cr, Vec2 a, Vec2 b, float ra, float rb, Caps caps);
void PathEllipse(cairo_t* cr, Vec2 centre, float rx, float ry);
void PathRoundedRect(cairo_t* cr, float x, float y, float w, float h, float radius);
void SetColor(cairo_t* cr, Color color);

// A soft disc: `color` at the centre fading to transparent at `radius`; `core` is the fraction of
// the radius that stays at full strength.
void PaintGlow(cairo_t* cr, Vec2 centre, float radius, Color color, float core);

// Fills the current path and strokes its outline behind the fill, so the line is only seen outside.
void FillWithOutline(cairo_t* cr, Color fill, Color outline, float outlineWidth);

}  // namespace artgen
