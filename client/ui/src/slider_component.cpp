/*
 * Fills the mask image to value / factor: 5 with a factor of 20 gives 0.25. A factor of 0 gives an
 * empty bar instead of a division by zero.
 */
#include "client/ui/slider_component.h"

#include "engine/ui_image.h"

void SliderComponent::UpdateValue(float value) {
    if (engine::UiImage* image = mask.Get()) image->fillAmount = factor != 0 ? value / factor : 0;
}
