// What Escape and the gamepad's B mean on a screen: a window closes, a scene goes back.
// Of the back actions on active objects, the one enabled last answers, so a window opened
// over a screen answers before the screen; canvas groups that forbid interaction silence it.
#pragma once

#include "engine/component.h"
#include "engine/ui_event.h"

namespace engine {

class BackAction : public Component {
public:
    UiEvent<> onBack;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
