#include "engine/trail_renderer.h"

#include <vector>

#include "engine/camera.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    double now = GetWorld().Time().Time();
    while (!points_.empty() && now - points_.front().born > time)
        points_.pop_front();
    if (!emitting) return;
    Vec3 p = GetTransform().Position();
    if (points_.empty() || (p - points_.back().position).Length() >= minVertexDistance)
        points_.push_back({p, now});
}

void TrailRenderer::Draw(DrawContext& context) {
    if (points_.empty() || time <= 0) return;
    std::vector<Vec2> line;  // screen pixels
    std::vector<double> ages;
    for (const Point& p : points_) {
        line.push_back(context.ToScreen(p.position));
        ages.push_back(context.time - p.born);
    }
    Vec3 head = GetTransform().Position();
    if (emitting && (head - points_.back().position).Length() > 1e-4f) {
        line.push_back(context.ToScreen(head));
        ages.push_back(0);
    }
    if (line.size() < 2) return;
    float scale = context.camera.PixelsPerUnit(context.screenSize);
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(line.size() * 2);
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 here = line[i];
        Vec2 along = line[i + 1 == n ? i : i + 1] - line[i == 0 ? 0 : i - 1];
        float length = along.Length();
        Vec2 normal = length > 0 ? Vec2{-along.y / length, along.x / length} : Vec2{0, 1};
        // 0 at the object, 1 at the end of the point's life.
        float t = Clamp01(static_cast<float>(ages[i] / time));
        float half = Lerp(startWidth, endWidth, t) * scale * 0.5f;
        Color c{Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t),
                Lerp(startColor.b, endColor.b, t), Lerp(startColor.a, endColor.a, t)};
        Color32 c32 = ToColor32(c);
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        vertices.push_back({here + normal * half, c32, {u, 0}});
        vertices.push_back({here - normal * half, c32, {u, 1}});
        if (i > 0) {
            int a = static_cast<int>(2 * (i - 1));
            for (int k : {a, a + 1, a + 2, a + 1, a + 3, a + 2})
                indices.push_back(k);
        }
    }
    context.list.AddTriangles(texture, vertices, indices, blend);
}

}  // namespace engine
