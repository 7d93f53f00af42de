// A horizontal slider: a value between a minimum and a maximum, dragged with a pointer;
// its fill rectangle stretches from the left to the value.
#pragma once

#include "engine/handle.h"
#include "engine/selectable.h"
#include "engine/ui_event.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    UiEvent<float> onValueChanged;

    float Value() const { return value_; }
    // Clamped (and rounded for whole numbers); calls onValueChanged when it changes.
    void SetValue(float value);
    float NormalizedValue() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    // Left and right step the value: by 1 for whole numbers, else by a tenth of the range.
    bool OnMove(MoveDirection direction) override;

private:
    void FollowPointer(Vec2 screen);
    void UpdateFill();
    float value_ = 0;
};

}  // namespace engine
