// A UI image: a sprite (or a plain colour) over the rectangle, optionally filled only in part.
#pragma once

#include <memory>

#include "engine/graphic.h"
#include "engine/sprite.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical };

class UiImage : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // none draws the colour alone
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1 of the width from the left, or the height from the bottom
    bool preserveAspect = false;

    void Draw(UiDrawContext& context) override;
};

}  // namespace engine
