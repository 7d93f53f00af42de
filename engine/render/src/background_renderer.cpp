/*
 * Advances a texture offset on each update and covers a world rectangle with quads that each stay
 * within one tile, column by column from the left, top to bottom.
 */
#include "engine/background_renderer.h"

#include <cmath>

#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

void BackgroundRenderer::Update() {
    float dt = GetWorld().Time().DeltaTime();
    offset = {std::fmod(offset.x + scrollSpeed.x * dt, 1.0f),
              std::fmod(offset.y + scrollSpeed.y * dt, 1.0f)};
}

void BackgroundRenderer::Draw(DrawContext& context) {
    if (!texture || tiling.x <= 0 || tiling.y <= 0) return;
    // SDL does not wrap texture coordinates, so the rectangle is cut at tile edges.
    Vec3 centre = GetTransform().Position();
    float left = centre.x - size.x / 2;
    float top = centre.y + size.y / 2;
    float tileW = size.x / tiling.x;
    float tileH = size.y / tiling.y;
    Color32 tint = ToColor32(color);
    // Update's fmod keeps the sign, so scrolling backwards leaves a negative offset; subtracting
    // the floor turns -0.25 into 0.75.
    float u = offset.x - std::floor(offset.x);
    float v = offset.y - std::floor(offset.y);
    // The margin keeps rounding in the summed spans from adding a sliver at the far edge.
    for (float x = 0; x < size.x - 1e-5f;) {
        float uStart = std::fmod(u + x / tileW, 1.0f);
        // With size 10, tiling 1 and u 0.25, the first piece spans 7.5 from 0.25, the second 2.5
        // from 0.
        float spanX = std::min((1 - uStart) * tileW, size.x - x);
        for (float y = 0; y < size.y - 1e-5f;) {
            float vStart = std::fmod(v + y / tileH, 1.0f);
            float spanY = std::min((1 - vStart) * tileH, size.y - y);
            Vec2 corners[4] = {
                context.ToScreen({left + x, top - y, 0}),
                context.ToScreen({left + x + spanX, top - y, 0}),
                context.ToScreen({left + x + spanX, top - y - spanY, 0}),
                context.ToScreen({left + x, top - y - spanY, 0}),
            };
            context.list.AddQuad(texture, corners, {uStart, vStart, spanX / tileW, spanY / tileH},
                                 tint);
            y += spanY;
        }
        x += spanX;
    }
}

}  // namespace engine
