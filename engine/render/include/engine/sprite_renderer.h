// Draws a sprite at its object's transform: a negative x scale or a half turn about y
// mirrors it; the colour tints it, its alpha fades it.
#pragma once

#include <memory>

#include "engine/renderer.h"
#include "engine/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }

    void Draw(DrawContext& context) override;

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
    BlendMode blend_ = BlendMode::Alpha;
};

// The four corners of a sprite placed by a transform, in world space, in the order
// top-left, top-right, bottom-right, bottom-left of the sprite's own picture.
void SpriteCorners(const Sprite& sprite, const Transform& transform, Vec3 (&corners)[4]);

}  // namespace engine
