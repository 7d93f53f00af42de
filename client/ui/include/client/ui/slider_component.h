// A bar drawn by filling an image: the value over `factor` is the filled part.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class UiImage;
}

class SliderComponent : public engine::Component {
public:
    engine::Handle<engine::UiImage> mask;
    float factor = 1;

    void UpdateValue(float value);
};
