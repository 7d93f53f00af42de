/*
 * Keeps a number between two limits and shows it as the width of a fill rectangle. Pointer
 * presses, drags and left or right moves all end in SetValue, which limits the value, updates the
 * fill and then tells the listeners.
 */
#include "engine/slider.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace engine {

// Also works with reversed limits: from 10 to 0, a value of 7 gives -3 / -10 = 0.3. Equal limits
// would divide by zero.
float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float value) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers) value = std::round(value);
    // An unchanged value stops here, so dragging within one whole-number step raises no events.
    if (value == value_) return;
    value_ = value;
    UpdateFill();
    onValueChanged.Invoke(value_);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    FollowPointer(e.position);
}

bool Slider::OnMove(MoveDirection direction) {
    if (direction != MoveDirection::Left && direction != MoveDirection::Right) return false;
    // The tenth keeps the sign of the range, so with fractional values Right heads for maxValue
    // even when the limits are reversed.
    float step = wholeNumbers ? 1 : (maxValue - minValue) / 10;
    SetValue(value_ + (direction == MoveDirection::Right ? step : -step));
    return true;
}

void Slider::FollowPointer(Vec2 screen) {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect || rect->ScreenRect().width <= 0) return;
    Rect r = rect->ScreenRect();
    // A pointer at x 150 over a rectangle 200 wide starting at 100 gives 0.25, so limits 0 and 10
    // yield 2.5.
    SetValue(Lerp(minValue, maxValue, Clamp01((screen.x - r.x) / r.width)));
}

void Slider::UpdateFill() {
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {NormalizedValue(), 1};
        fill->sizeDelta = {0, 0};
        fill->anchoredPosition = {0, 0};
    }
}

}  // namespace engine
