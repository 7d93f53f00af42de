// The root of a screen-space UI tree. Canvases draw over the world in increasing sorting
// order; a canvas scales its units to the screen from a reference resolution.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// Whether the keyboard and gamepad focus visits the canvas's widgets; a fight's on-screen
// controls stay out of it, so the keys that drive a fighter move no focus.
enum class FocusNavigation { On, Off };

class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    // 0 matches the width, 1 the height, between them a blend (logarithmic, as usual).
    float matchWidthOrHeight = 0.5f;
    FocusNavigation focusNavigation = FocusNavigation::On;

    float ScaleFactor(Vec2 screenSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
