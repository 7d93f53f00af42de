// The base of what a canvas draws: a colour, and whether it catches pointers.
#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/draw_list.h"

namespace engine {

struct UiDrawContext {
    DrawList& list;
    Rect rect;             // screen pixels, y down, as laid out and scaled
    float alpha = 1;       // canvas groups above
    float unitScale = 1;   // screen pixels per canvas unit, without tween scaling
    Vec2 nodeScale{1, 1};  // the scaling of the object and its parents
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The colour multiplied by a selectable's state tint.
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color32 DrawColor(float alpha) const;

    virtual void Draw(UiDrawContext& context) = 0;

private:
    Color tint_ = Color::White();
};

}  // namespace engine
