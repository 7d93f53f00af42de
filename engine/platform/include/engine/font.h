// Text through SDL_ttf with DejaVu Sans ("fonts/DejaVuSans.ttf" under a resource root, or
// Debian's fonts-dejavu-core), for one world: its font files are kept by file
// (engine/asset_cache.h) and closed with the world. The libraries of worlds on other threads
// take turns with SDL_ttf, which is one per process.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/asset_cache.h"
#include "engine/image.h"

// SDL_ttf's own name for its font type.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

enum class FontStyle { Regular, Bold };

class World;

class FontLibrary {
public:
    explicit FontLibrary(World&) {}
    FontLibrary(const FontLibrary&) = delete;
    ~FontLibrary();
    static FontLibrary& Of(World& world);

    // False, logged once per file, when no font file can be opened; text then draws
    // nothing. A file that could not be opened is tried again at the next call.
    bool Available();
    // Pixel sizes are clamped to 1..512.
    int LineHeight(int pixelSize, FontStyle style = FontStyle::Regular);
    int Ascent(int pixelSize, FontStyle style = FontStyle::Regular);
    int Width(std::string_view utf8, int pixelSize, FontStyle style = FontStyle::Regular);
    // White glyphs whose alpha is their coverage, one line high; null for empty text.
    std::optional<Image> Render(std::string_view utf8, int pixelSize,
                                FontStyle style = FontStyle::Regular);

    // One font file opened at the sizes asked of it (SDL_ttf opens a file per size).
    class Face;

private:
    // The font at that size, open while the library lives; null when none opens.
    TTF_Font* Open(int pixelSize, FontStyle style);
    std::shared_ptr<Face> FaceFor(FontStyle style);
    bool Initialise();

    AssetCache<Face> faces_;
    std::set<std::string, std::less<>> reported_;
    bool initialised_ = false;
};

}  // namespace engine
