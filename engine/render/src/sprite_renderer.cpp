#include "engine/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/transform.h"

namespace engine {

void SpriteCorners(const Sprite& sprite, const Transform& transform, Vec3 (&corners)[4]) {
    float w = sprite.WorldWidth();
    float h = sprite.WorldHeight();
    float left = -sprite.pivotX * w;
    float bottom = -sprite.pivotY * h;
    // A half turn about y shows the sprite's back, which is its mirror image.
    float turn = DegreesToRadians(transform.EulerAngles().y);
    float mirror = std::cos(turn) < 0 ? -1.0f : 1.0f;
    auto at = [&](float x, float y) { return transform.TransformPoint({x * mirror, y, 0}); };
    corners[0] = at(left, bottom + h);
    corners[1] = at(left + w, bottom + h);
    corners[2] = at(left + w, bottom);
    corners[3] = at(left, bottom);
}

void SpriteRenderer::Draw(DrawContext& context) {
    if (!sprite_ || !sprite_->texture || color_.a <= 0) return;
    Vec3 world[4];
    SpriteCorners(*sprite_, GetTransform(), world);
    Vec2 screen[4];
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        screen[i] = context.ToScreen(world[i]);
        minX = std::min(minX, screen[i].x);
        maxX = std::max(maxX, screen[i].x);
        minY = std::min(minY, screen[i].y);
        maxY = std::max(maxY, screen[i].y);
    }
    if (maxX < 0 || maxY < 0 || minX > context.screenSize.x || minY > context.screenSize.y) return;
    Rect uv = sprite_->UvRect();
    // SDL's software renderer draws a mirrored quad wrongly, so a mirrored sprite keeps its
    // corners in screen order and flips its texture coordinates instead.
    Vec2 a = screen[1] - screen[0];
    Vec2 b = screen[3] - screen[0];
    if (a.x * b.y - a.y * b.x < 0) {
        std::swap(screen[0], screen[1]);
        std::swap(screen[2], screen[3]);
        uv = {uv.x + uv.width, uv.y, -uv.width, uv.height};
    }
    context.list.AddQuad(sprite_->texture, screen, uv, ToColor32(color_), blend_);
}

}  // namespace engine
