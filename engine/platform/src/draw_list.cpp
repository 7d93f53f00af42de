#include "engine/draw_list.h"

namespace engine {
namespace {

uint64_t gNextTextureId = 1;

}  // namespace

Texture::Texture(Image image) : image_(std::move(image)), id_(gNextTextureId++) {}

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    clip_.reset();
}

DrawCommand& DrawList::CommandFor(const std::shared_ptr<Texture>& texture, BlendMode blend,
                                  uint32_t vertexCount) {
    if (commands_.empty() || commands_.back().texture != texture ||
        commands_.back().blend != blend || commands_.back().clip != clip_) {
        DrawCommand c;
        c.texture = texture;
        c.blend = blend;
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
    DrawCommand& c = CommandFor(texture, blend, 4);
    int base = static_cast<int>(vertices_.size() - c.firstVertex);
    vertices_.push_back({corners[0], color, {uv.x, uv.y}});
    vertices_.push_back({corners[1], color, {uv.x + uv.width, uv.y}});
    vertices_.push_back({corners[2], color, {uv.x + uv.width, uv.y + uv.height}});
    vertices_.push_back({corners[3], color, {uv.x, uv.y + uv.height}});
    for (int i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(base + i);
    c.indexCount += 6;
}

void DrawList::AddRect(Rect r, Color32 color) {
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    AddQuad(nullptr, corners, {0, 0, 1, 1}, color);
}

void DrawList::AddTriangles(const std::shared_ptr<Texture>& texture,
                            const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                            BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    DrawCommand& c = CommandFor(texture, blend, static_cast<uint32_t>(vertices.size()));
    int base = static_cast<int>(vertices_.size() - c.firstVertex);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int i : indices)
        indices_.push_back(base + i);
    c.indexCount += static_cast<uint32_t>(indices.size());
}

}  // namespace engine
