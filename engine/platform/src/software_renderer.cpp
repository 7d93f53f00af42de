/*
 * Draws a DrawList into a block of 32-bit pixels on the CPU. Draw walks the commands in order and
 * passes each to DrawOne, which works out the clip and chooses a path: quads that QuadAsCopy
 * recognises go to Copy, all other geometry goes to Triangle. Copy maps target pixels to texels
 * through two lookup lists, while Triangle finds one run of pixels per row and interpolates along
 * it. Both end in BlendPacked. Pixel order and blend mode are template parameters in the inner
 * loops, so these need not test them per pixel.
 */
#include "engine/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// x / 255, rounded, for x up to 255 * 255.
inline uint32_t Div255(uint32_t x) {
    // Adding 128 makes it round to nearest, and 257 / 65536 stands in for 1 / 255. For 5000 this
    // is 5128 * 257 >> 16 = 20, matching 19.6 rounded.
    return ((x + 128) * 257) >> 16;
}

// An attribute of a triangle at a pixel, and its growth from one pixel to the next along x.
struct TriangleAttribute {
    float at, perX;
};

// Both ends of a rectangle are rounded the same way, so two that share an edge at 10.5 both put it
// at 11, with neither gap nor overlap.
int RoundedEdge(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

void SoftwareRenderer::Clear(const PixelTarget& target, Color32 color) {
    uint8_t pixel[4];
    if (target.order == PixelOrder::RGBA) {
        pixel[0] = color.r, pixel[1] = color.g, pixel[2] = color.b;
    } else {
        pixel[0] = color.b, pixel[1] = color.g, pixel[2] = color.r;
    }
    pixel[3] = color.a;
    uint32_t value;
    // The bytes are laid out in memory order first and then read as one word, so whole pixels can
    // be filled at once. Clearing replaces alpha too and does not blend.
    std::memcpy(&value, pixel, 4);
    for (int y = 0; y < target.height; ++y) {
        // Rows are pitch bytes apart, which may be more than the width takes up.
        auto* row =
            reinterpret_cast<uint32_t*>(target.pixels + static_cast<ptrdiff_t>(y) * target.pitch);
        std::fill(row, row + target.width, value);
    }
}

void SoftwareRenderer::Draw(const PixelTarget& target, const DrawList& list) {
    for (const DrawCommand& command : list.Commands()) {
        // The order is tested once per command here and is fixed at compile time from there on.
        if (target.order == PixelOrder::RGBA) {
            DrawOne<PixelOrder::RGBA>(target, list, command);
        } else {
            DrawOne<PixelOrder::BGRA>(target, list, command);
        }
    }
}

template <PixelOrder Order>
void SoftwareRenderer::DrawOne(const PixelTarget& target, const DrawList& list,
                               const DrawCommand& c) {
    // Bounds are half open: x1 and y1 are the first column and row outside. Starting from the
    // whole target keeps later writes inside it, whatever the command's clip says.
    Bounds clip{0, 0, target.width, target.height};
    if (c.clip) {
        // Cut as SDL cuts a clip rectangle: to whole pixels by truncation.
        clip.x0 = std::max(clip.x0, static_cast<int>(c.clip->x));
        clip.y0 = std::max(clip.y0, static_cast<int>(c.clip->y));
        // Position and size are truncated separately. For x 1.6 and width 2.6 the right edge is 1
        // + 2 = 3, not 4.2 cut to 4.
        clip.x1 = std::min(clip.x1, static_cast<int>(c.clip->x) + static_cast<int>(c.clip->width));
        clip.y1 = std::min(clip.y1, static_cast<int>(c.clip->y) + static_cast<int>(c.clip->height));
    }
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    const Texture* texture = c.texture.get();
    // Indices are relative to the command's first vertex, so both pointers are moved to the
    // command's own start.
    const Vertex* vertices = list.Vertices().data() + c.firstVertex;
    const int* indices = list.Indices().data() + c.firstIndex;
    // Without a texture a size of 1 by 1 lets QuadAsCopy run; Copy does not read the source
    // rectangle in that case.
    const int width = texture ? texture->Width() : 1;
    const int height = texture ? texture->Height() : 1;
    auto triangles = [&](uint32_t first, uint32_t count) {
        // Indices left over after the last full group of three are not drawn.
        for (uint32_t i = first; i + 3 <= first + count; i += 3) {
            Triangle<Order>(target, texture, c.blend, vertices[indices[i]],
                            vertices[indices[i + 1]], vertices[indices[i + 2]], clip);
        }
    };
    if (c.shape == DrawShape::Triangles) {
        triangles(0, c.indexCount);
        return;
    }
    // Quad q owns vertices 4q to 4q + 3 and indices 6q to 6q + 5, as AddQuad lays them out. Quad 2
    // thus has vertices 8 to 11 and indices 12 to 17.
    for (uint32_t q = 0; q < c.vertexCount / 4; ++q) {
        if (std::optional<RectCopy> copy = QuadAsCopy(vertices + size_t{4} * q, width, height)) {
            Copy<Order>(target, texture, c.blend, *copy, clip);
        } else {
            triangles(6 * q, 6);
        }
    }
}

namespace {

// Packs tinted channels into a target pixel of that order, alpha left out.
template <PixelOrder Order>
inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) {
    // The word is meant for little-endian memory, where the lowest byte comes first. Red 0x11,
    // green 0x22, blue 0x33 give 0x112233 for BGRA and 0x332211 for RGBA.
    if constexpr (Order == PixelOrder::BGRA) {
        return r << 16 | g << 8 | b;
    } else {
        return b << 16 | g << 8 | r;
    }
}

// Both outer channels (bits 0-7 and 16-23) of x / 255 at once, x a sum of byte products.
inline uint32_t Div255Pair(uint32_t x) {
    // Two 16-bit sums share one word. Each may be at most 255 * 255 = 65025; with 128 and the
    // shifted part added it stays at 65407 or less, so the lower half never carries into the
    // upper.
    x += 0x00800080;
    return ((x + ((x >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
}

// `colour` (packed, alpha apart) over the pixel at `d` with coverage `a`.
template <BlendMode Mode>
inline void BlendPacked(uint32_t* d, uint32_t colour, uint32_t a) {
    const uint32_t dst = *d;
    if constexpr (Mode == BlendMode::Alpha) {
        // Full coverage hides the old pixel, so the result is the colour itself with solid alpha.
        if (a == 255) {
            *d = colour | 0xff000000u;
            return;
        }
        const uint32_t keep = 255 - a;
        // The weights a and keep add up to 255, which keeps each sum within Div255Pair's limit.
        // Colour 200 over 100 with a = 128 gives 200 * 128 + 100 * 127 = 38300, and so 150.
        const uint32_t outer = Div255Pair((colour & 0x00ff00ff) * a + (dst & 0x00ff00ff) * keep);
        const uint32_t green = Div255(((colour >> 8) & 0xff) * a + ((dst >> 8) & 0xff) * keep);
        // An opaque target stays opaque: with a = 128 this is 128 + 127 = 255.
        const uint32_t alpha = a + Div255((dst >> 24) * keep);
        *d = alpha << 24 | green << 8 | outer;
    } else {
        const uint32_t outer = Div255Pair((colour & 0x00ff00ff) * a);
        const uint32_t green = Div255(((colour >> 8) & 0xff) * a);
        // The channels are added apart, because a sum can pass 255 and would spill into its
        // neighbour if packed. 200 + 100 is cut to 255. The target's alpha stays as it was.
        uint32_t low = (dst & 0xff) + (outer & 0xff);
        uint32_t high = ((dst >> 16) & 0xff) + (outer >> 16);
        uint32_t mid = ((dst >> 8) & 0xff) + green;
        *d = (dst & 0xff000000u) | std::min(high, 255u) << 16 | std::min(mid, 255u) << 8 |
             std::min(low, 255u);
    }
}

template <PixelOrder Order>
inline void BlendOne(uint32_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a, BlendMode mode) {
    if (mode == BlendMode::Alpha) {
        BlendPacked<BlendMode::Alpha>(d, Pack<Order>(r, g, b), a);
    } else {
        BlendPacked<BlendMode::Additive>(d, Pack<Order>(r, g, b), a);
    }
}

// What a tint makes of each value of a channel.
struct TintTable {
    // Built once per copy, so tinting a pixel takes four lookups instead of four multiplications.
    // With tint.r at 128, r[255] is 128 and r[100] is 50.
    explicit TintTable(Color32 tint) {
        for (uint32_t v = 0; v < 256; ++v) {
            r[v] = static_cast<uint8_t>(Div255(v * tint.r));
            g[v] = static_cast<uint8_t>(Div255(v * tint.g));
            b[v] = static_cast<uint8_t>(Div255(v * tint.b));
            a[v] = static_cast<uint8_t>(Div255(v * tint.a));
        }
    }
    uint8_t r[256], g[256], b[256], a[256];
};

// columns and rows name the texel for each target pixel, entry 0 belonging to x0 and y0. Their
// lengths set the area written, so the caller must already have clipped them and kept the texel
// numbers inside the image.
template <PixelOrder Order, BlendMode Mode>
void CopyRows(const PixelTarget& target, const Image& image, const TintTable& tint,
              const std::vector<int>& columns, const std::vector<int>& rows, int x0, int y0) {
    const int width = static_cast<int>(columns.size());
    for (size_t row = 0; row < rows.size(); ++row) {
        const auto* source = reinterpret_cast<const uint8_t*>(
            image.pixels.data() + static_cast<size_t>(rows[row]) * image.width);
        auto* d =
            reinterpret_cast<uint32_t*>(
                target.pixels + static_cast<ptrdiff_t>(y0 + static_cast<int>(row)) * target.pitch) +
            x0;
        // No branch on the texel's alpha: sprites alternate between clear and solid
        // runs too often for a guess to pay.
        for (int x = 0; x < width; ++x) {
            // Texels are read as bytes in the order red, green, blue, alpha, whatever the target's
            // order is.
            const uint8_t* s = source + ptrdiff_t{4} * columns[static_cast<size_t>(x)];
            const uint32_t a = tint.a[s[3]];
            if (a == 0) continue;
            BlendPacked<Mode>(d + x, Pack<Order>(tint.r[s[0]], tint.g[s[1]], tint.b[s[2]]), a);
        }
    }
}

// A value growing by a constant from pixel to pixel, in 16.16 fixed point.
struct Fixed {
    int32_t at, perX;
    // The value is scaled by 65536, so 1.5 is stored as 98304. A bias of 0.5 makes Whole round to
    // nearest instead of down.
    static Fixed Of(const TriangleAttribute& attribute, float bias = 0) {
        return {static_cast<int32_t>(std::lround((attribute.at + bias) * 65536.0f)),
                static_cast<int32_t>(std::lround(attribute.perX * 65536.0f))};
    }
    // The shift rounds down, also below zero: -0.25 becomes -1, not 0. FillSpan clamps the result
    // before using it.
    int32_t Whole() const { return at >> 16; }
};

struct Span {
    Fixed u, v, r, g, b, a;  // texel column and row, vertex colour
};

// One run of a triangle's row: the interpolated colour, times the texel under each pixel.
template <PixelOrder Order, BlendMode Mode>
void FillSpan(uint32_t* d, int count, Span span, const Image* image, bool oneColour, Color32 flat) {
    // Interpolation can overshoot the corner colours slightly, so channels are brought back to a
    // byte's range.
    auto channel = [](const Fixed& f) {
        return static_cast<uint32_t>(std::clamp(f.Whole(), 0, 255));
    };
    for (int i = 0; i < count; ++i) {
        uint32_t r = flat.r, g = flat.g, b = flat.b, a = flat.a;
        // With one colour for the whole triangle the channel steps are not needed, and flat is
        // used as it is.
        if (!oneColour) {
            r = channel(span.r);
            g = channel(span.g);
            b = channel(span.b);
            a = channel(span.a);
            span.r.at += span.r.perX;
            span.g.at += span.g.perX;
            span.b.at += span.b.perX;
            span.a.at += span.a.perX;
        }
        if (image) {
            // Coordinates outside the texture repeat its border texel; they do not wrap around.
            const int tx = std::clamp(span.u.Whole(), 0, image->width - 1);
            const int ty = std::clamp(span.v.Whole(), 0, image->height - 1);
            // Stepping comes after the read, so the span's starting values belong to the first
            // pixel.
            span.u.at += span.u.perX;
            span.v.at += span.v.perX;
            const Color32 s = image->At(tx, ty);
            r = Div255(r * s.r);
            g = Div255(g * s.g);
            b = Div255(b * s.b);
            a = Div255(a * s.a);
        }
        // Zero coverage would leave the pixel unchanged in both blend modes.
        if (a != 0) BlendPacked<Mode>(d + i, Pack<Order>(r, g, b), a);
    }
}

}  // namespace

// Draws an upright rectangle. Its edges are rounded to whole pixels and cut to the clip; then it
// is either filled with the tint or copied texel by texel through columns_ and rows_.
template <PixelOrder Order>
void SoftwareRenderer::Copy(const PixelTarget& target, const Texture* texture, BlendMode blend,
                            const RectCopy& copy, Bounds clip) {
    const Rect& to = copy.target;
    const int x0 = std::max(clip.x0, RoundedEdge(to.x));
    const int x1 = std::min(clip.x1, RoundedEdge(to.x + to.width));
    const int y0 = std::max(clip.y0, RoundedEdge(to.y));
    const int y1 = std::min(clip.y1, RoundedEdge(to.y + to.height));
    if (x0 >= x1 || y0 >= y1) return;
    const Color32 tint = copy.color;
    if (!texture) {
        if (tint.a == 0 && blend == BlendMode::Alpha) return;
        // A solid fill need not read the target, so whole rows are written at once.
        if (tint.a == 255 && blend == BlendMode::Alpha) {
            const uint32_t value = Pack<Order>(tint.r, tint.g, tint.b) | 0xff000000u;
            for (int y = y0; y < y1; ++y) {
                auto* d = reinterpret_cast<uint32_t*>(target.pixels +
                                                      static_cast<ptrdiff_t>(y) * target.pitch);
                std::fill(d + x0, d + x1, value);
            }
            return;
        }
        for (int y = y0; y < y1; ++y) {
            auto* d = reinterpret_cast<uint32_t*>(target.pixels +
                                                  static_cast<ptrdiff_t>(y) * target.pitch) +
                      x0;
            for (int x = x0; x < x1; ++x, ++d) {
                BlendOne<Order>(d, tint.r, tint.g, tint.b, tint.a, blend);
            }
        }
        return;
    }
    const Image& image = texture->Pixels();
    const Rect& from = copy.source;
    // The texel under each target pixel's centre, kept inside the source rectangle.
    auto texels = [](std::vector<int>& out, int first, int last, float to0, float step, float from0,
                     float span, bool mirror, int limit) {
        // lo and hi are the first and last texels the source touches. A source from 16 with width
        // 16 gives 16 to 31, so a sprite in an atlas never picks up its neighbour's pixels.
        const int lo = std::clamp(static_cast<int>(std::floor(from0)), 0, limit - 1);
        const int hi = std::clamp(static_cast<int>(std::ceil(from0 + span)) - 1, lo, limit - 1);
        out.resize(static_cast<size_t>(last - first));
        for (int i = first; i < last; ++i) {
            // Sampling is at pixel centres. With 16 texels over 32 pixels from x 100, step is 0.5:
            // pixel 103 gives 3.5 * 0.5 = 1.75, texel 1. Mirrored, pixel 100 gives 16 - 0.25 =
            // 15.75, texel 15. The unrounded to0 can put an end pixel's centre just outside, which
            // the clamp catches.
            const float along = (static_cast<float>(i) + 0.5f - to0) * step;
            const float at = mirror ? from0 + span - along : from0 + along;
            out[static_cast<size_t>(i - first)] =
                std::clamp(static_cast<int>(std::floor(at)), lo, hi);
        }
    };
    // Both lists are members, so their storage is reused by later copies. That also means two
    // threads must not draw with the same renderer at once.
    texels(columns_, x0, x1, to.x, from.width / to.width, from.x, from.width, copy.mirrorX,
           image.width);
    texels(rows_, y0, y1, to.y, from.height / to.height, from.y, from.height, copy.mirrorY,
           image.height);
    const TintTable table(tint);
    if (blend == BlendMode::Alpha) {
        CopyRows<Order, BlendMode::Alpha>(target, image, table, columns_, rows_, x0, y0);
    } else {
        CopyRows<Order, BlendMode::Additive>(target, image, table, columns_, rows_, x0, y0);
    }
}

// Fills a triangle row by row. The three edge functions both decide which pixels are inside and
// serve as weights for colour and texture position.
template <PixelOrder Order>
void SoftwareRenderer::Triangle(const PixelTarget& target, const Texture* texture, BlendMode blend,
                                const Vertex& a, const Vertex& b0, const Vertex& c0, Bounds clip) {
    // Edge functions: positive inside once the triangle is wound that way.
    auto edge = [](Vec2 p, Vec2 q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    const Vertex* pb = &b0;
    const Vertex* pc = &c0;
    float area = edge(a.position, pb->position, pc->position.x, pc->position.y);
    // A triangle without area covers nothing, and the later division by area would fail.
    if (area == 0) return;
    // Swapping two corners reverses the winding, so triangles of either direction are drawn and
    // the inside test can expect positive values.
    if (area < 0) {
        std::swap(pb, pc);
        area = -area;
    }
    const Vertex& b = *pb;
    const Vertex& c = *pc;
    const auto [minX, maxX] = std::minmax({a.position.x, b.position.x, c.position.x});
    const auto [minY, maxY] = std::minmax({a.position.y, b.position.y, c.position.y});
    // The box is a little generous on the far side; the test of each pixel centre decides what is
    // really covered.
    const int x0 = std::max(clip.x0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(maxX)) + 1);
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    struct Edge {
        float stepX;  // growth of the edge function per pixel along x
        bool owns;    // a centre exactly on it belongs to this triangle (top-left rule)
    };
    auto makeEdge = [](Vec2 p, Vec2 q) {
        // The edge function changes by -(q.y - p.y) per pixel. A positive value means the inside
        // lies to the right, so this is a left edge; zero with q to the right of p is a top edge.
        const float dx = -(q.y - p.y);
        // Two triangles sharing an edge run along it in opposite directions, so just one of them
        // owns it. A centre on a quad's diagonal is therefore blended once, not twice or never.
        return Edge{dx, dx > 0 || (dx == 0 && q.x - p.x > 0)};
    };
    // Each edge is named after the corner opposite to it, so its function is that corner's weight:
    // equal to area at the corner and zero along the edge.
    const Edge ea = makeEdge(b.position, c.position);
    const Edge eb = makeEdge(c.position, a.position);
    const Edge ec = makeEdge(a.position, b.position);
    const Image* image = texture ? &texture->Pixels() : nullptr;
    // Every attribute is an affine function of the pixel position: its value at a point
    // is the barycentric mix of the corners', so it grows by a constant along x.
    const float inv = 1 / area;
    auto attribute = [&](float va, float vb, float vc, float wa, float wb, float wc) {
        return TriangleAttribute{(wa * va + wb * vb + wc * vc) * inv,
                                 (ea.stepX * va + eb.stepX * vb + ec.stepX * vc) * inv};
    };
    const bool oneColour = a.color == b.color && a.color == c.color;
    const float texW = image ? static_cast<float>(image->width) : 1;
    const float texH = image ? static_cast<float>(image->height) : 1;
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const float px0 = static_cast<float>(x0) + 0.5f;
        // The weights are computed afresh at the first column's centre for every row, so rounding
        // errors do not build up down the triangle.
        float wa = edge(b.position, c.position, px0, py);
        float wb = edge(c.position, a.position, px0, py);
        float wc = edge(a.position, b.position, px0, py);
        // Texture coordinates are scaled to texels before mixing, so the whole part of the result
        // is the column or row.
        TriangleAttribute u = attribute(a.uv.x * texW, b.uv.x * texW, c.uv.x * texW, wa, wb, wc);
        TriangleAttribute v = attribute(a.uv.y * texH, b.uv.y * texH, c.uv.y * texH, wa, wb, wc);
        TriangleAttribute cr = attribute(a.color.r, b.color.r, c.color.r, wa, wb, wc);
        TriangleAttribute cg = attribute(a.color.g, b.color.g, c.color.g, wa, wb, wc);
        TriangleAttribute cb = attribute(a.color.b, b.color.b, c.color.b, wa, wb, wc);
        TriangleAttribute ca = attribute(a.color.a, b.color.a, c.color.a, wa, wb, wc);
        auto inside = [&](int x) {
            const float k = static_cast<float>(x - x0);
            const float ka = wa + ea.stepX * k, kb = wb + eb.stepX * k, kc = wc + ec.stepX * k;
            return ka >= 0 && kb >= 0 && kc >= 0 && (ka != 0 || ea.owns) && (kb != 0 || eb.owns) &&
                   (kc != 0 || ec.owns);
        };
        // The row crosses the triangle in one run of pixels: found from the edges, then
        // its two ends settled by the exact test.
        float lo = static_cast<float>(x0), hi = static_cast<float>(x1);
        for (const auto& [w, e] : {std::pair{wa, ea}, std::pair{wb, eb}, std::pair{wc, ec}}) {
            if (e.stepX > 0) {
                // The edge function reaches zero after -w / stepX pixels. With w = -6 and stepX =
                // 2 the run can start 3 pixels past x0.
                lo = std::max(lo, static_cast<float>(x0) - w / e.stepX);
            } else if (e.stepX < 0) {
                // hi is exclusive, hence the extra pixel.
                hi = std::min(hi, static_cast<float>(x0) - w / e.stepX + 1);
            } else if (w < 0) {
                // A level edge has the same sign along the whole row, so a negative value empties
                // the run.
                hi = lo;
            }
        }
        // One more pixel on each side makes up for rounding in the divisions; the loops below then
        // drop the pixels that fail the exact test. Only the ends need testing, because a row
        // meets a triangle in one unbroken run.
        int first = std::max(x0, static_cast<int>(std::floor(lo)) - 1);
        int last = std::min(x1, static_cast<int>(std::ceil(hi)) + 1);
        while (first < last && !inside(first)) {
            ++first;
        }
        while (last > first && !inside(last - 1)) {
            --last;
        }
        // A thin triangle can cross a row without covering any pixel centre.
        if (first >= last) continue;
        for (TriangleAttribute* each : {&u, &v, &cr, &cg, &cb, &ca}) {
            // The attributes were computed at x0, so they are moved on to the first pixel drawn.
            each->at += each->perX * static_cast<float>(first - x0);
        }
        auto* d =
            reinterpret_cast<uint32_t*>(target.pixels + static_cast<ptrdiff_t>(y) * target.pitch);
        // Texel positions get no bias, since the texel is the one containing the point; colours
        // get 0.5 so that they round to nearest.
        const Span span{Fixed::Of(u),        Fixed::Of(v),        Fixed::Of(cr, 0.5f),
                        Fixed::Of(cg, 0.5f), Fixed::Of(cb, 0.5f), Fixed::Of(ca, 0.5f)};
        const Color32 flat = oneColour ? a.color : Color32{0, 0, 0, 0};
        if (blend == BlendMode::Alpha) {
            FillSpan<Order, BlendMode::Alpha>(d + first, last - first, span, image, oneColour,
                                              flat);
        } else {
            FillSpan<Order, BlendMode::Additive>(d + first, last - first, span, image, oneColour,
                                                 flat);
        }
    }
}

}  // namespace engine
