// The base of everything a camera draws: a drawing order and a Draw into the frame's list.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/draw_list.h"

namespace engine {

class Camera;

// What a renderer needs to place itself on screen.
struct DrawContext {
    DrawList& list;
    const Camera& camera;
    Vec2 screenSize;
    double time = 0;  // frame time, seconds

    Vec2 ToScreen(Vec3 world) const;
};

class Renderer : public Component {
public:
    // Higher draws over lower; equal orders draw in the order the renderers appeared.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    uint64_t Sequence() const { return sequence_; }

    virtual void Draw(DrawContext& context) = 0;

protected:
    Renderer();
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    uint64_t sequence_;
};

}  // namespace engine
