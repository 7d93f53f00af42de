// What buttons, toggles and sliders share: interactable, and a colour tint of their target
// graphic for normal, pressed and disabled states.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui_system.h"

namespace engine {

class Graphic;

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // the graphic on this object when unset
    Color normalColor = Color::White();
    Color pressedColor = {0.78f, 0.78f, 0.78f, 1};
    Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const override;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace engine
