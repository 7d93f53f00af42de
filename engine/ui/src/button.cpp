#include "engine/button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    onPress.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    onClick.Invoke();
}

void Button::OnSubmit() {
    onPress.Invoke();
    onRelease.Invoke();
    onClick.Invoke();
}

}  // namespace engine
