// Draws draw lists into 32-bit pixels in memory, without SDL: the renderer of headless runs
// and of windows without an accelerated renderer. Textures are read where they live, so
// nothing is uploaded. Upright quads are copied (scaled to the nearest texel, tinted,
// blended); other triangles are rasterised at pixel centres with the top-left rule, so
// the two triangles of a quad never cover a pixel twice.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw_list.h"

namespace engine {

// The byte order of a target pixel. BGRA is SDL's ARGB8888 on a little-endian machine,
// the usual format of a window's surface.
enum class PixelOrder { RGBA, BGRA };

struct PixelTarget {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes from one row to the next
    PixelOrder order = PixelOrder::RGBA;
};

class SoftwareRenderer {
public:
    void Clear(const PixelTarget& target, Color32 color);
    void Draw(const PixelTarget& target, const DrawList& list);

private:
    struct Bounds {
        int x0, y0, x1, y1;  // pixels, half-open
    };

    template <PixelOrder Order>
    void Copy(const PixelTarget& target, const Texture* texture, BlendMode blend,
              const RectCopy& copy, Bounds clip);
    template <PixelOrder Order>
    void Triangle(const PixelTarget& target, const Texture* texture, BlendMode blend,
                  const Vertex& a, const Vertex& b, const Vertex& c, Bounds clip);
    template <PixelOrder Order>
    void DrawOne(const PixelTarget& target, const DrawList& list, const DrawCommand& command);

    // The texel column of each target column of a copy, and its row of each target row.
    std::vector<int> columns_;
    std::vector<int> rows_;
};

}  // namespace engine
