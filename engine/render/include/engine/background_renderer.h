// A tiled picture over a world rectangle centred on its object, whose texture offset
// scrolls (a sky, a moving floor). Offsets are in tiles: 1 moves by a whole tile.
#pragma once

#include <memory>

#include "engine/renderer.h"

namespace engine {

class BackgroundRenderer : public Renderer {
public:
    std::shared_ptr<Texture> texture;
    Vec2 size{10, 10};  // world units covered
    Vec2 tiling{1, 1};  // tiles across the size
    Vec2 offset;        // texture offset, in tiles
    Vec2 scrollSpeed;   // added to the offset per second
    Color color = Color::White();

    void Draw(DrawContext& context) override;

protected:
    void Update() override;
};

}  // namespace engine
