// Copies an SDL surface of any format into an RGBA image; the surface stays the caller's.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/image.h"

namespace engine {

std::optional<Image> ImageFromSurface(SDL_Surface* surface);

}  // namespace engine
