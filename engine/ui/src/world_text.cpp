/*
 * Draws text at a point in the world, centred and with a font size that follows the camera. A Text
 * component added in Awake does the layout, while this class supplies string, colour and
 * placement.
 */
#include "engine/world_text.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace engine {

void WorldText::Awake() {
    Renderer::Awake();
    layout_ = HandleOf(GetGameObject().AddComponent<Text>());
}

void WorldText::Draw(DrawContext& context) {
    Text* label = layout_.Get();
    if (!label || text_.empty() || color.a <= 0) return;
    const int pixelSize = static_cast<int>(
        std::lround(characterSize * context.camera.PixelsPerUnit(context.screenSize)));
    if (pixelSize < 4) return;  // too small to read
    if (label->GetText() != text_) label->SetText(text_);
    label->fontStyle = fontStyle;
    label->alignment = TextAnchor::MiddleCenter;
    label->overflow = TextOverflow::Overflow;
    const Vec2 centre = context.ToScreen(GetTransform().Position());
    for (const Text::Piece& piece : label->Layout(0, 0, pixelSize)) {
        const float w = static_cast<float>(piece.glyphs->Width());
        const float h = static_cast<float>(piece.glyphs->Height());
        const float x = std::round(centre.x) + piece.offset.x;
        const float y = std::round(centre.y) + piece.offset.y;
        if (x > context.screenSize.x || y > context.screenSize.y || x + w < 0 || y + h < 0) {
            continue;
        }
        Color c = piece.color ? *piece.color : color;
        // Parts with their own colour still fade with the label's alpha.
        c.a *= piece.color ? color.a : 1;
        const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        context.list.AddQuad(piece.glyphs, corners, {0, 0, 1, 1}, ToColor32(c));
    }
}

}  // namespace engine
