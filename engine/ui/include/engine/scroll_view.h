// A scroll view: its rectangle clips the content, which a pointer drags within bounds.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui_system.h"

namespace engine {

class RectTransform;

class ScrollView : public Component, public PointerHandler {
public:
    Handle<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;

    bool IsInteractable() const override { return true; }
    void OnDrag(const PointerEventData& e) override;
    // 0 shows the content's top (or left) edge, 1 its bottom (or right) edge.
    void SetNormalizedPosition(Vec2 position);
};

}  // namespace engine
