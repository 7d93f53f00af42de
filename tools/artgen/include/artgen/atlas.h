// Packs sprites into atlas pages and writes each page as <name>.png plus <name>.atlas.json.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "artgen/canvas.h"

namespace artgen {

inline constexpr int MaxAtlasSize = 4096;
// Transparent (or extruded) pixels between sprites, so filtering never bleeds a neighbour in.
inline constexpr int AtlasPadding = 2;

struct PlacedSprite {
    size_t sprite = 0;  // index into the packed list
    int x = 0;
    int y = 0;
};

struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<PlacedSprite> placed;
};

// Shelf packing, tallest first; a page never exceeds maxSize on either side. Every sprite must fit
// on an empty page (a larger one is a description error the caller reports).
std::vector<AtlasPage> PackSprites(const std::vector<Sprite>& sprites, int maxSize);

struct AtlasGroup {
    std::string name;  // first page: name, later pages name_1, name_2, ...
    float pixelsPerUnit = 256;
    std::vector<Sprite> sprites;
};

// Writes every page of a group into `folder`; returns the description file names written.
std::vector<std::string> WriteAtlasGroup(const AtlasGroup& group,
                                         const std::filesystem::path& folder);

}  // namespace artgen
