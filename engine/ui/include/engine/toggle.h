// An on/off switch; its graphic (a check mark) shows while it is on.
#pragma once

#include "engine/selectable.h"
#include "engine/ui_event.h"

namespace engine {

class Toggle : public Selectable {
public:
    Handle<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Calls onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override { SetIsOn(!isOn_); }

protected:
    void Start() override;

private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace engine
