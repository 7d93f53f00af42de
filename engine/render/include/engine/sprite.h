// A sprite: a rectangle of a texture with its pivot and its size in world units.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    int x = 0;  // top-left pixel in the texture
    int y = 0;
    int width = 0;  // pixels
    int height = 0;
    float pivotX = 0.5f;  // fraction of the width from the left edge
    float pivotY = 0.5f;  // fraction of the height from the BOTTOM edge
    float pixelsPerUnit = 100;

    float WorldWidth() const { return static_cast<float>(width) / pixelsPerUnit; }
    float WorldHeight() const { return static_cast<float>(height) / pixelsPerUnit; }
    // The rectangle as fractions of the texture, for drawing.
    Rect UvRect() const;
    // A sprite spanning a whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                               float pixelsPerUnit = 100, std::string name = {});
};

// Reads "<name>.atlas.json" and the image it names beside it; null with a logged error for
// a missing or malformed file (a sprite outside the image is an error too).
std::optional<std::vector<std::shared_ptr<Sprite>>> LoadAtlas(
    const std::filesystem::path& descriptionFile);

}  // namespace engine
