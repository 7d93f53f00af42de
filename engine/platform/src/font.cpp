/*
 * Opens fonts through SDL_ttf, measures text and renders it to images. The public queries take the
 * process-wide lock and then call Open, which starts SDL_ttf if needed, picks a Face for the style
 * and asks it for the size. Faces keep their opened sizes, so a repeated request costs a map
 * lookup. Initialise, FaceFor and Open take no lock themselves: the mutex is not recursive, so
 * they must be called with it held and must not call the public queries.
 */
#include "engine/font.h"

#include "surface_image.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "engine/resources.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr const char* kSystemFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
constexpr const char* kBundledFonts[] = {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"};
constexpr int kProbeSize = 12;

// SDL_ttf and its FreeType library are one per process: the libraries of worlds on other
// threads take turns.
std::mutex ttfMutex;

}  // namespace

// One font file with each pixel size opened so far. It owns the TTF_Font handles and closes them
// in its destructor; a copy would close them twice, so copying is deleted. Callers of AtSize
// borrow the handle.
class FontLibrary::Face {
public:
    explicit Face(std::filesystem::path file) : file_(std::move(file)) {}
    Face(const Face&) = delete;
    ~Face() {
        for (auto& [size, font] : sizes_) {
            TTF_CloseFont(font);
        }
    }

    // Null, with SDL_ttf's reason in `error`, when the file does not open at that size.
    TTF_Font* AtSize(int pixelSize, std::string& error) {
        if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(file_.c_str(), pixelSize);
        if (!font) {
            error = TTF_GetError();
            return nullptr;
        }
        sizes_.emplace(pixelSize, font);
        return font;
    }

private:
    std::filesystem::path file_;
    std::map<int, TTF_Font*> sizes_;
};

FontLibrary::~FontLibrary() {
    // Every font closes before SDL_ttf does; SDL_ttf counts its users, so other worlds'
    // fonts stay open.
    std::lock_guard lock(ttfMutex);
    faces_ = {};
    // TTF_Quit has to pair with a successful TTF_Init, which is what initialised_ records.
    if (initialised_) TTF_Quit();
}

FontLibrary& FontLibrary::Of(World& world) {
    return world.Module<FontLibrary>();
}

bool FontLibrary::Initialise() {
    if (initialised_) return true;
    if (TTF_Init() != 0) {
        // A failed start is tried again at the next call, but inserting into reported_ succeeds
        // only once, so the log gets one line.
        if (reported_.insert("SDL_ttf").second) {
            spdlog::error("cannot start SDL_ttf: {}", TTF_GetError());
        }
        return false;
    }
    initialised_ = true;
    return true;
}

std::shared_ptr<FontLibrary::Face> FontLibrary::FaceFor(FontStyle style) {
    const int index = style == FontStyle::Bold ? 1 : 0;
    std::filesystem::path file = kSystemFonts[index];
    // A bundled font, when found, takes the place of the system one.
    if (auto bundled = Resources::Find(kBundledFonts[index])) file = *bundled;
    return faces_.Get(file, [this](const std::filesystem::path& path) -> std::shared_ptr<Face> {
        auto face = std::make_shared<Face>(path);
        std::string error;
        // The probe opens the file at a small size, so a Face is handed out only if its file
        // really loads as a font.
        if (face->AtSize(kProbeSize, error)) return face;
        if (reported_.insert(path.string()).second) {
            spdlog::error("cannot open font {}: {}", path.string(), error);
        }
        return nullptr;
    });
}

TTF_Font* FontLibrary::Open(int pixelSize, FontStyle style) {
    if (!Initialise()) return nullptr;
    std::shared_ptr<Face> face = FaceFor(style);
    // A missing bold face falls back to the regular one. The recursion ends there, since the
    // second call no longer asks for Bold.
    if (!face && style == FontStyle::Bold) return Open(pixelSize, FontStyle::Regular);
    if (!face) return nullptr;
    std::string error;
    // Sizes are limited to 1 through 512: a request for 0 opens at 1, one for 900 at 512.
    TTF_Font* font = face->AtSize(std::clamp(pixelSize, 1, 512), error);
    if (!font) spdlog::warn("cannot open a font at {} pixels: {}", pixelSize, error);
    return font;
}

bool FontLibrary::Available() {
    std::lock_guard lock(ttfMutex);
    return Open(kProbeSize, FontStyle::Regular) != nullptr;
}

int FontLibrary::LineHeight(int pixelSize, FontStyle style) {
    std::lock_guard lock(ttfMutex);
    TTF_Font* font = Open(pixelSize, style);
    // Without a font the pixel size itself stands in, so layout still gets a plausible height.
    return font ? TTF_FontHeight(font) : pixelSize;
}

int FontLibrary::Ascent(int pixelSize, FontStyle style) {
    std::lock_guard lock(ttfMutex);
    TTF_Font* font = Open(pixelSize, style);
    return font ? TTF_FontAscent(font) : pixelSize;
}

int FontLibrary::Width(std::string_view utf8, int pixelSize, FontStyle style) {
    std::lock_guard lock(ttfMutex);
    TTF_Font* font = Open(pixelSize, style);
    if (!font || utf8.empty()) return 0;
    // A string_view need not end in a zero byte, which SDL_ttf requires, so the text is copied
    // first.
    std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::optional<Image> FontLibrary::Render(std::string_view utf8, int pixelSize, FontStyle style) {
    std::lock_guard lock(ttfMutex);
    TTF_Font* font = Open(pixelSize, style);
    if (!font || utf8.empty()) return std::nullopt;
    std::string text(utf8);
    // White glyphs take on any colour when a tint is multiplied in at drawing time.
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) {
        spdlog::warn("cannot draw text: {}", TTF_GetError());
        return std::nullopt;
    }
    // The image holds its own copy of the pixels, so the surface can be freed right after,
    // converted or not.
    auto image = ImageFromSurface(glyphs);
    SDL_FreeSurface(glyphs);
    return image;
}

}  // namespace engine
