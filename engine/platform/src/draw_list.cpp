/*
 * Batches textured and coloured shapes into draw commands over one shared vertex array and one
 * shared index array. AddRect goes through AddQuad, and both AddQuad and AddTriangles ask
 * CommandFor for a command, then append vertices and indices behind it. Neighbouring shapes with
 * equal state share a command, so drawing order is kept. QuadAsCopy works the other way: a
 * renderer hands it four stored vertices and learns whether they amount to a plain rectangle copy.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

// Shared by the worlds of every thread.
std::atomic<uint64_t> gNextTextureId = 1;

}  // namespace

// The atomic increment gives textures built on different threads different ids, starting from 1.
Texture::Texture(Image image) : image_(std::move(image)), id_(gNextTextureId++) {}

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    clip_.reset();
}

// Reuses only the last command, since joining an earlier one would change what is drawn on top.
// The start offsets are taken before the caller appends, so the caller must add exactly
// vertexCount vertices next and raise indexCount itself. The reference holds until another command
// is pushed.
DrawCommand& DrawList::CommandFor(const std::shared_ptr<Texture>& texture, BlendMode blend,
                                  DrawShape shape, uint32_t vertexCount) {
    if (commands_.empty() || commands_.back().texture != texture ||
        commands_.back().blend != blend || commands_.back().shape != shape ||
        commands_.back().clip != clip_) {
        DrawCommand c;
        c.texture = texture;
        c.blend = blend;
        c.shape = shape;
        c.clip = clip_;
        c.firstVertex = static_cast<uint32_t>(vertices_.size());
        c.firstIndex = static_cast<uint32_t>(indices_.size());
        commands_.push_back(std::move(c));
    }
    DrawCommand& c = commands_.back();
    c.vertexCount += vertexCount;
    return c;
}

void DrawList::AddQuad(const std::shared_ptr<Texture>& texture, const Vec2 (&corners)[4], Rect uv,
                       Color32 color, BlendMode blend) {
    DrawCommand& c = CommandFor(texture, blend, DrawShape::Quads, 4);
    // Indices count from the command's first vertex, not from the start of the array. The second
    // quad of a batch has base 4 and adds 4, 5, 6, 4, 6, 7. This must be read before the vertices
    // go in.
    int base = static_cast<int>(vertices_.size() - c.firstVertex);
    vertices_.push_back({corners[0], color, {uv.x, uv.y}});
    vertices_.push_back({corners[1], color, {uv.x + uv.width, uv.y}});
    vertices_.push_back({corners[2], color, {uv.x + uv.width, uv.y + uv.height}});
    vertices_.push_back({corners[3], color, {uv.x, uv.y + uv.height}});
    for (int i : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(base + i);
    }
    c.indexCount += 6;
}

void DrawList::AddRect(Rect r, Color32 color) {
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // The texture coordinates span 0 to 1 even without a texture, because QuadAsCopy refuses a
    // quad whose coordinates have no extent.
    AddQuad(nullptr, corners, {0, 0, 1, 1}, color);
}

void DrawList::AddTriangles(const std::shared_ptr<Texture>& texture,
                            const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                            BlendMode blend) {
    // Leaving before CommandFor keeps a command without geometry out of the list.
    if (vertices.empty() || indices.empty()) return;
    DrawCommand& c =
        CommandFor(texture, blend, DrawShape::Triangles, static_cast<uint32_t>(vertices.size()));
    int base = static_cast<int>(vertices_.size() - c.firstVertex);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int i : indices) {
        indices_.push_back(base + i);
    }
    c.indexCount += static_cast<uint32_t>(indices.size());
}

namespace {

// Screen positions of one quad agree this closely when nothing turns it; farther apart,
// copying it upright would move a corner by a visible amount.
constexpr float kUprightPixels = 1e-3f;

bool Near(float a, float b, float tolerance) {
    return std::abs(a - b) <= tolerance;
}

}  // namespace

std::optional<RectCopy> QuadAsCopy(const Vertex* q, int textureWidth, int textureHeight) {
    // The corners must come in the order AddQuad stores them: clockwise on screen from the top
    // left.
    const Vertex &tl = q[0], &tr = q[1], &br = q[2], &bl = q[3];
    // A copy carries one tint, so a colour gradient has to be drawn as triangles.
    if (!(tl.color == tr.color && tl.color == br.color && tl.color == bl.color)) {
        return std::nullopt;
    }
    const float e = kUprightPixels;
    if (!Near(tl.position.y, tr.position.y, e) || !Near(bl.position.y, br.position.y, e) ||
        !Near(tl.position.x, bl.position.x, e) || !Near(tr.position.x, br.position.x, e)) {
        return std::nullopt;
    }
    const float ue = 1e-6f;
    if (!Near(tl.uv.y, tr.uv.y, ue) || !Near(bl.uv.y, br.uv.y, ue) || !Near(tl.uv.x, bl.uv.x, ue) ||
        !Near(tr.uv.x, br.uv.x, ue)) {
        return std::nullopt;
    }
    const float dx = tr.position.x - tl.position.x;
    const float dy = bl.position.y - tl.position.y;
    const float du = tr.uv.x - tl.uv.x;
    const float dv = bl.uv.y - tl.uv.y;
    // A side without length has no direction to compare for mirroring and would make the scale a
    // division by zero.
    if (dx == 0 || dy == 0 || du == 0 || dv == 0) return std::nullopt;
    RectCopy copy;
    copy.color = tl.color;
    // An axis is mirrored when position and texture run opposite ways. With x going 10 to 50 and u
    // going 1 to 0, dx is 40 and du is -1, so mirrorX is set. If both run backwards, they cancel
    // out.
    copy.mirrorX = (dx > 0) != (du > 0);
    copy.mirrorY = (dy > 0) != (dv > 0);
    copy.target = {std::min(tl.position.x, tr.position.x), std::min(tl.position.y, bl.position.y),
                   std::abs(dx), std::abs(dy)};
    const float w = static_cast<float>(textureWidth);
    const float h = static_cast<float>(textureHeight);
    // Texture coordinates become texels here: u from 0.25 to 0.75 on a texture 64 wide gives x 16
    // and width 32.
    copy.source = {std::min(tl.uv.x, tr.uv.x) * w, std::min(tl.uv.y, bl.uv.y) * h, std::abs(du) * w,
                   std::abs(dv) * h};
    return copy;
}

}  // namespace engine
