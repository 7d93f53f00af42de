// The rectangle of a UI object inside its parent's, in canvas units with y up: anchors
// (fractions of the parent, (0, 0) bottom left), a pivot, a position and a size delta.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;     // the pivot's offset from its anchor point
    Vec2 sizeDelta{100, 100};  // the size beyond the anchors' span

    // Stretches over the whole parent.
    void Fill();
    // The rectangle in the parent's rectangle (canvas units, y up; x, y the bottom left).
    Rect LayoutIn(Rect parent) const;

    // Where it was laid out last, in screen pixels (y down) and in canvas units (y up, before
    // any scaling), for widgets that follow a pointer.
    Rect ScreenRect() const { return screenRect_; }
    Rect LastLayout() const { return layout_; }
    void SetLastPlacement(Rect layout, Rect screen) {
        layout_ = layout;
        screenRect_ = screen;
    }

private:
    Rect screenRect_;
    Rect layout_;
};

// The object's RectTransform, added when missing.
RectTransform& RectOf(GameObject& object);

}  // namespace engine
