// Text through SDL_ttf with DejaVu Sans ("fonts/DejaVuSans.ttf" under a resource root, or
// Debian's fonts-dejavu-core). Main thread only.
#pragma once

#include <optional>
#include <string_view>

#include "engine/image.h"

namespace engine {

enum class FontStyle { Regular, Bold };

class Font {
public:
    // False, logged once, when no font file can be opened; text then draws nothing.
    static bool Available();
    // Pixel sizes are clamped to 1..512.
    static int LineHeight(int pixelSize, FontStyle style = FontStyle::Regular);
    static int Ascent(int pixelSize, FontStyle style = FontStyle::Regular);
    static int Width(std::string_view utf8, int pixelSize, FontStyle style = FontStyle::Regular);
    // White glyphs whose alpha is their coverage, one line high; null for empty text.
    static std::optional<Image> Render(std::string_view utf8, int pixelSize,
                                       FontStyle style = FontStyle::Regular);
};

}  // namespace engine
