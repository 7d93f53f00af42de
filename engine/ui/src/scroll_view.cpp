/*
 * Moves a content rectangle inside a view by changing its anchoredPosition. Dragging and setting a
 * normalized position both start from the rectangles of the last layout, ask Vertical or
 * Horizontal for the permitted moves, and pick one in that range. A layout must therefore have run
 * before either gives a sensible result.
 */
#include "engine/scroll_view.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace engine {
namespace {

// The moves of the content (canvas units) that keep the view covered: [lo, hi].
struct Range {
    float lo;
    float hi;
};

// Canvas y points up. With a view from 0 to 100 and content from -200 to 100 the range is [0,
// 200]; content shorter than the view gets lo at both ends, so it stays level with the top.
Range Vertical(Rect content, Rect view) {
    float lo = (view.y + view.height) - (content.y + content.height);  // tops level
    return {lo, std::max(lo, view.y - content.y)};                     // bottoms level
}

Range Horizontal(Rect content, Rect view) {
    float hi = view.x - content.x;  // left edges level
    return {std::min(hi, (view.x + view.width) - (content.x + content.width)), hi};
}

}  // namespace

void ScrollView::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.Get();
    auto* view = GetGameObject().GetComponent<RectTransform>();
    if (!c || !view || view->ScreenRect().height <= 0 || view->ScreenRect().width <= 0) return;
    Rect v = view->LastLayout();
    Rect r = c->LastLayout();
    float unitsPerPixel = v.height / view->ScreenRect().height;
    if (vertical) {
        Range range = Vertical(r, v);
        // Screen y grows downward and canvas y upward, hence the minus. std::clamp needs lo <= hi,
        // which the max in Vertical ensures.
        float move = std::clamp(-e.delta.y * unitsPerPixel, range.lo, range.hi);
        c->anchoredPosition.y += move;
        r.y += move;
    }
    if (horizontal) {
        Range range = Horizontal(r, v);
        c->anchoredPosition.x += std::clamp(e.delta.x * unitsPerPixel, range.lo, range.hi);
    }
    // The next layout shows the move; keep the numbers consistent until then.
    c->SetLastPlacement(r, c->ScreenRect());
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    RectTransform* c = content.Get();
    auto* view = GetGameObject().GetComponent<RectTransform>();
    if (!c || !view) return;
    Rect v = view->LastLayout();
    Rect r = c->LastLayout();
    if (vertical) {
        Range range = Vertical(r, v);
        float move = Lerp(range.lo, range.hi, Clamp01(position.y));
        c->anchoredPosition.y += move;
        r.y += move;
    }
    if (horizontal) {
        Range range = Horizontal(r, v);
        // Runs from hi to lo because content wider than the view moves left to show its right end:
        // 0 levels the left edges, 1 the right ones.
        float move = Lerp(range.hi, range.lo, Clamp01(position.x));
        c->anchoredPosition.x += move;
        r.x += move;
    }
    c->SetLastPlacement(r, c->ScreenRect());
}

}  // namespace engine
