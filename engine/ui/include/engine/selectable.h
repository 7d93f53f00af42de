// What buttons, toggles, sliders and text fields share: interactable, a colour tint of their
// target graphic for normal, pressed and disabled states, and how they answer the keyboard
// and gamepad focus (see FocusNavigator).
#pragma once

#include "engine/component.h"
#include "engine/focus_navigator.h"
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

    // What Return, keypad Enter and the gamepad's A do while it has the focus.
    virtual void OnSubmit() {}
    // A direction while it has the focus: true when the widget used it (a slider steps),
    // false to let the focus move on.
    virtual bool OnMove(MoveDirection) { return false; }
    // While true (a text field being edited), Return and Escape belong to the widget.
    virtual bool CapturesKeys() const { return false; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace engine
