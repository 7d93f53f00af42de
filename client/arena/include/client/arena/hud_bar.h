// One bar of the match HUD: an image drawn filled to the pushed value over the bar's factor.
#pragma once

#include "engine/handle.h"

namespace engine {
class UiImage;
}

struct HUDBar {
    // The fill becomes value / factor, kept between empty and full.
    void SetValue(float value);
    void Reset() { SetValue(defaultValue); }
    // What the image shows now; 0 without one.
    float Fill() const;

    engine::Handle<engine::UiImage> image_fill;
    float defaultValue = 1;
    float factor = 1;
};
