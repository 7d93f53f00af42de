// A button: click when a press is released over it; press and release on their own for
// controls that act while held.
#pragma once

#include "engine/selectable.h"
#include "engine/ui_event.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;
    UiEvent<> onPress;
    UiEvent<> onRelease;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    // Press, release and click at once.
    void OnSubmit() override;
};

}  // namespace engine
