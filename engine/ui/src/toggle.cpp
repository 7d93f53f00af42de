/*
 * Flips an on/off state on each click and enables a graphic to show it. Listeners run after both
 * are updated, and setting the same state again raises no event.
 */
#include "engine/toggle.h"

#include "engine/game_object.h"
#include "engine/graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    SetIsOn(!isOn_);
}

// Brings the graphic in line with the initial state, which no setter may have touched.
void Toggle::Start() {
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace engine
