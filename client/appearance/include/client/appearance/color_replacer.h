// Recolours a sprite: every colour of a list, within a tolerance, is replaced by its
// counterpart, reading the original sprite's texture and writing the recoloured one's.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/sprite_renderer.h"

class colorReplacer : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> thisSpriteRenderer;
    std::shared_ptr<engine::Sprite> originalSprite;
    std::shared_ptr<engine::Sprite> recoloredSprite;
    std::vector<engine::Color32> aryOldColors;
    std::vector<engine::Color32> aryNewColors;
    // The working copy: width * height pixels, row after row from the bottom row.
    std::vector<engine::Color32> aryPixels;
    int tolerance = 0;
    std::shared_ptr<engine::Texture> originalTexture2D;
    std::shared_ptr<engine::Texture> recoloredTexture2D;

    // False, logged, when the arrays differ in length or the textures do not fit; the
    // recoloured texture then keeps its content.
    bool colorReplace(const std::vector<engine::Color32>& oldColors,
                      const std::vector<engine::Color32>& newColors);

protected:
    void Awake() override;
};
