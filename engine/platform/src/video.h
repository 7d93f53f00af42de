// The SDL objects behind an application; only SDL modules include this.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/application.h"
#include "engine/software_renderer.h"
#include "texture_cache.h"

namespace engine {

struct Application::Video {
    SDL_Window* window = nullptr;
    // The accelerated renderer, when the machine has one; otherwise every picture is
    // drawn by `software`, into the window's surface or, headless, into `frame`.
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextureCache> textures;
    SoftwareRenderer software;
    std::vector<uint8_t> frame;      // RGBA rows of the headless picture, or of a window whose
                                     // surface has a format the software renderer does not draw
    SDL_Surface* surface = nullptr;  // the window's surface while a picture is drawn
    PixelTarget target;              // where this picture is drawn in software
};

}  // namespace engine
