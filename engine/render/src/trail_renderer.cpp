/*
 * Draws a ribbon behind a moving object, changing in width and colour with age. LateUpdate drops
 * points that have outlived `time` and adds one when the object has moved far enough; Draw
 * projects the points and builds triangles from them. The live points run from first_ to the end
 * of points_, oldest first, and both steps rely on that order.
 */
#include "engine/trail_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/camera.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Points kept from before the object was disabled would be joined to its new position by a
    // streak.
    Clear();
}

void TrailRenderer::Clear() {
    points_.clear();
    first_ = 0;
}

// Needs at least one live point. Advancing first_ avoids shifting the vector on each drop; the
// dead front is erased once it makes up half. With ten points, four drops only count up and the
// fifth erases five.
void TrailRenderer::DropOldest() {
    ++first_;
    if (first_ == points_.size()) {
        Clear();
    } else if (first_ * 2 >= points_.size()) {
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
    }
}

void TrailRenderer::LateUpdate() {
    double now = GetWorld().Time().Time();
    while (PointCount() > 0 && now - points_[first_].born > time) {
        DropOldest();
    }
    // Turning emission off stops new points only; those already laid keep ageing out above.
    if (!emitting) return;
    Vec3 p = GetTransform().Position();
    if (PointCount() == 0 || (p - points_.back().position).Length() >= minVertexDistance) {
        points_.push_back({p, now});
    }
}

void TrailRenderer::Draw(DrawContext& context) {
    if (PointCount() == 0 || time <= 0) return;
    std::vector<Vec2>& line = line_;  // screen pixels
    std::vector<double>& ages = ages_;
    line.clear();
    ages.clear();
    for (size_t i = first_; i < points_.size(); ++i) {
        line.push_back(context.ToScreen(points_[i].position));
        ages.push_back(context.time - points_[i].born);
    }
    Vec3 head = GetTransform().Position();
    // Joins the ribbon to the object, which may have moved less than minVertexDistance since the
    // last stored point.
    if (emitting && (head - points_.back().position).Length() > 1e-4f) {
        line.push_back(context.ToScreen(head));
        ages.push_back(0);
    }
    if (line.size() < 2) return;
    float scale = context.camera.PixelsPerUnit(context.screenSize);
    const float margin = std::max(startWidth, endWidth) * scale;
    auto [left, right] =
        std::minmax_element(line.begin(), line.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    // Screen y grows downwards, so the smallest y is the top.
    auto [top, bottom] =
        std::minmax_element(line.begin(), line.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    if (right->x < -margin || left->x > context.screenSize.x + margin || bottom->y < -margin ||
        top->y > context.screenSize.y + margin) {
        return;
    }
    std::vector<Vertex>& vertices = vertices_;
    std::vector<int>& indices = indices_;
    vertices.clear();
    indices.clear();
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 here = line[i];
        // The direction at a point runs from its previous neighbour to its next; an end point
        // stands in for the neighbour it lacks.
        Vec2 along = line[i + 1 == n ? i : i + 1] - line[i == 0 ? 0 : i - 1];
        float length = along.Length();
        // Neighbours that fall on the same pixel position give no direction, so a fixed normal
        // avoids dividing by zero.
        Vec2 normal = length > 0 ? Vec2{-along.y / length, along.x / length} : Vec2{0, 1};
        // 0 at the object, 1 at the end of the point's life.
        float t = Clamp01(static_cast<float>(ages[i] / time));
        float half = Lerp(startWidth, endWidth, t) * scale * 0.5f;
        Color c{Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t),
                Lerp(startColor.b, endColor.b, t), Lerp(startColor.a, endColor.a, t)};
        Color32 c32 = ToColor32(c);
        // The early return above guarantees n is at least 2, so the divisor is never zero.
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        vertices.push_back({here + normal * half, c32, {u, 0}});
        vertices.push_back({here - normal * half, c32, {u, 1}});
        if (i > 0) {
            // Each point adds two vertices, and each pair of neighbours two triangles: for i = 1,
            // a is 0 and the indices are 0, 1, 2 and 1, 3, 2.
            int a = static_cast<int>(2 * (i - 1));
            for (int k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) {
                indices.push_back(k);
            }
        }
    }
    context.list.AddTriangles(texture, vertices, indices, blend);
}

}  // namespace engine
