// The SDL objects behind an application; only SDL modules include this.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/application.h"
#include "texture_cache.h"

namespace engine {

struct Application::Video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* offscreen = nullptr;  // the headless target of the software renderer
    std::unique_ptr<TextureCache> textures;
};

}  // namespace engine
