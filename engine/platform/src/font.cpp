#include "engine/font.h"

#include "surface_image.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "engine/resources.h"

namespace engine {
namespace {

constexpr const char* kSystemFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
constexpr const char* kBundledFonts[] = {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"};

// Open fonts by size and style; closed before TTF_Quit when the process ends.
class FontCache {
public:
    ~FontCache() {
        for (auto& [key, font] : fonts_)
            TTF_CloseFont(font);
        fonts_.clear();
        if (initialised_) TTF_Quit();
    }

    TTF_Font* Get(int size, FontStyle style) {
        size = std::clamp(size, 1, 512);
        auto key = std::make_pair(size, style);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        if (failed_ || !Init()) return nullptr;
        int index = style == FontStyle::Bold ? 1 : 0;
        std::string path = kSystemFonts[index];
        if (auto bundled = Resources::Find(kBundledFonts[index])) path = bundled->string();
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (!font && style == FontStyle::Bold) return Get(size, FontStyle::Regular);
        if (!font) {
            spdlog::error("cannot open font {}: {}", path, TTF_GetError());
            failed_ = true;
            return nullptr;
        }
        fonts_[key] = font;
        return font;
    }

private:
    bool Init() {
        if (initialised_) return true;
        if (TTF_Init() != 0) {
            spdlog::error("cannot start SDL_ttf: {}", TTF_GetError());
            failed_ = true;
            return false;
        }
        initialised_ = true;
        return true;
    }

    std::map<std::pair<int, FontStyle>, TTF_Font*> fonts_;
    bool initialised_ = false;
    bool failed_ = false;
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

}  // namespace

bool Font::Available() {
    return Cache().Get(12, FontStyle::Regular) != nullptr;
}

int Font::LineHeight(int pixelSize, FontStyle style) {
    TTF_Font* font = Cache().Get(pixelSize, style);
    return font ? TTF_FontHeight(font) : pixelSize;
}

int Font::Ascent(int pixelSize, FontStyle style) {
    TTF_Font* font = Cache().Get(pixelSize, style);
    return font ? TTF_FontAscent(font) : pixelSize;
}

int Font::Width(std::string_view utf8, int pixelSize, FontStyle style) {
    TTF_Font* font = Cache().Get(pixelSize, style);
    if (!font || utf8.empty()) return 0;
    std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::optional<Image> Font::Render(std::string_view utf8, int pixelSize, FontStyle style) {
    TTF_Font* font = Cache().Get(pixelSize, style);
    if (!font || utf8.empty()) return std::nullopt;
    std::string text(utf8);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) {
        spdlog::warn("cannot draw text: {}", TTF_GetError());
        return std::nullopt;
    }
    auto image = ImageFromSurface(glyphs);
    SDL_FreeSurface(glyphs);
    return image;
}

}  // namespace engine
