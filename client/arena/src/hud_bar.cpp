#include "client/arena/hud_bar.h"

#include <algorithm>

#include "engine/ui_image.h"

void HUDBar::SetValue(float value) {
    engine::UiImage* image = image_fill.Get();
    if (!image) return;
    float fill = value / factor;
    // A fill outside the bar would draw past its frame; NaN reads as empty.
    image->fillAmount = fill > 0 ? std::min(fill, 1.0f) : 0;
}

float HUDBar::Fill() const {
    const engine::UiImage* image = image_fill.Get();
    return image ? image->fillAmount : 0;
}
