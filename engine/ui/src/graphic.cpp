#include "engine/graphic.h"

#include <algorithm>

#include "engine/ui_image.h"

namespace engine {

Color32 Graphic::DrawColor(float alpha) const {
    return ToColor32(
        {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha});
}

void UiImage::Draw(UiDrawContext& context) {
    Color32 c = DrawColor(context.alpha);
    if (c.a == 0) return;
    Rect r = context.rect;
    Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    if (sprite && preserveAspect && sprite->height > 0 && r.height > 0) {
        float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r = {r.x + (r.width - w) / 2, r.y, w, r.height};
        } else {
            float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) / 2, r.width, h};
        }
    }
    float fill = Clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
        r.width *= fill;
        uv.width *= fill;
    } else if (fillMethod == FillMethod::Vertical) {
        // Filled from the bottom: keep the lower part of the picture.
        float cut = r.height * (1 - fill);
        r.y += cut;
        r.height -= cut;
        uv.y += uv.height * (1 - fill);
        uv.height *= fill;
    }
    if (r.width <= 0 || r.height <= 0) return;
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    context.list.AddQuad(sprite ? sprite->texture : nullptr, corners, uv, c);
}

}  // namespace engine
