/*
 * Declares the scancode translation shared by live input and input scripts.
 */
#pragma once

#include <SDL.h>

#include "engine/input.h"

namespace engine {

Key KeyFromScancode(SDL_Scancode scancode);

}  // namespace engine
