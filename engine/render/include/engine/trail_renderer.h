// A fading ribbon behind a moving object: points recorded as the object moves, each
// living `time` seconds, the width narrowing from start to end; drawn as triangles.
#pragma once

#include <memory>
#include <vector>

#include "engine/renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;        // seconds a point lives
    float startWidth = 0.2f;  // world units at the object
    float endWidth = 0;       // world units at the oldest point
    Color startColor = Color::White();
    Color endColor = {1, 1, 1, 0};
    float minVertexDistance = 0.05f;  // world units between recorded points
    // The material: a texture stretched along the trail, or none for plain colour.
    std::shared_ptr<Texture> texture;
    BlendMode blend = BlendMode::Alpha;
    bool emitting = true;

    // Forgets every point (a pooled object that jumps to a new place).
    void Clear();
    size_t PointCount() const { return points_.size() - first_; }

    void Draw(DrawContext& context) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vec3 position;
        double born = 0;
    };
    void DropOldest();

    // Live points are points_[first_..]: the oldest leave by moving first_, and the list
    // is compacted in place, so a trail that keeps its length allocates nothing.
    std::vector<Point> points_;
    size_t first_ = 0;
    // Drawing's working lists, kept to spare allocations.
    std::vector<Vec2> line_;
    std::vector<double> ages_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
