// SDL copies of the engine's textures, uploaded again when their pixels change and
// released once nothing draws them any more.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/draw_list.h"

namespace engine {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    TextureCache(const TextureCache&) = delete;
    ~TextureCache();

    SDL_Texture* Get(const std::shared_ptr<Texture>& texture);
    // Drops the copies of textures that no longer exist.
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine
