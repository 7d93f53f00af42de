/*
 * Keeps one SDL texture per engine texture id, uploading pixels on first request or when the
 * version differs, until a sweep finds the source gone or the cache is destroyed.
 */
#include "texture_cache.h"

#include <spdlog/spdlog.h>

namespace engine {

TextureCache::~TextureCache() {
    // The renderer must still exist here, since SDL_DestroyRenderer frees its textures itself.
    for (auto& [id, entry] : entries_) {
        SDL_DestroyTexture(entry.texture);
    }
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture) {
    Entry& entry = entries_[texture->Id()];
    if (entry.texture && entry.version == texture->Version()) return entry.texture;
    const Image& image = texture->Pixels();
    if (!entry.texture) {
        // Held weakly, so the cache does not keep the source alive and Sweep can see it expire.
        entry.source = texture;
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (!entry.texture) {
            spdlog::error("cannot create a texture of {}x{}: {}", image.width, image.height,
                          SDL_GetError());
            // The lookup above already inserted an entry; without it the next call starts afresh.
            entries_.erase(texture->Id());
            return nullptr;
        }
    }
    SDL_UpdateTexture(entry.texture, nullptr, image.pixels.data(),
                      image.width * static_cast<int>(sizeof(Color32)));
    entry.version = texture->Version();
    return entry.texture;
}

void TextureCache::Sweep() {
    std::erase_if(entries_, [](auto& item) {
        if (!item.second.source.expired()) return false;
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace engine
