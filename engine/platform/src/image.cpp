/*
 * Converts colours between float and byte channels, and moves pictures between files, SDL surfaces
 * and Image. Loading decodes a file to a surface and passes it to ImageFromSurface, which brings
 * it to RGBA bytes and copies them into tightly packed rows. Saving wraps the pixels in a surface
 * without copying them.
 */
#include "engine/image.h"

#include "surface_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

uint8_t Channel(float v) {
    // Clamping first keeps the cast in range: 1.7 gives 255, and 0.5 gives 127.5, rounded to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color32 ToColor32(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Color FromColor32(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

std::optional<Image> LoadImageFile(const std::filesystem::path& path) {
    // SDL_image starts its decoders on first use without a lock; worlds on other threads
    // load pictures too.
    static std::once_flag decoders;
    std::call_once(decoders, [] { IMG_Init(IMG_INIT_PNG); });
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        spdlog::error("cannot read image {}: {}", path.string(), IMG_GetError());
        return std::nullopt;
    }
    auto image = ImageFromSurface(loaded);
    SDL_FreeSurface(loaded);
    if (!image) spdlog::error("cannot convert image {}: {}", path.string(), SDL_GetError());
    return image;
}

// The caller keeps ownership of the surface and frees it; only a converted one made here is freed
// here.
std::optional<Image> ImageFromSurface(SDL_Surface* surface) {
    // A decoded PNG is mostly in this layout already: then the picture is copied once, straight
    // into the image (a backdrop's atlas is 28 MB).
    const bool ready = surface->format->format == SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* converted =
        ready ? nullptr : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!ready && !converted) return std::nullopt;
    SDL_Surface* rgba = ready ? surface : converted;
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.reserve(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad its rows, so each row starts at a multiple of pitch in bytes, not of the
        // width.
        const auto* row = reinterpret_cast<const Color32*>(
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch);
        image.pixels.insert(image.pixels.end(), row, row + rgba->w);
    }
    SDL_UnlockSurface(rgba);
    if (converted) SDL_FreeSurface(converted);
    return image;
}

bool SavePng(const Image& image, const std::filesystem::path& path) {
    // The surface borrows the image's pixels, so the image must outlive it, and freeing the
    // surface leaves them alone. The const_cast serves SDL's signature; saving only reads. The
    // pitch is four bytes per pixel, as Image rows have no padding.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Color32*>(image.pixels.data()), image.width, image.height, 32,
        image.width * static_cast<int>(sizeof(Color32)), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        spdlog::error("cannot write image {}: {}", path.string(), SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) spdlog::error("cannot write image {}: {}", path.string(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
