/*
 * Moves text to and from the desktop's clipboard through SDL, which needs its video subsystem
 * running, so both functions check for that first.
 */
#include "engine/clipboard.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace engine {

bool SetClipboardText(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        spdlog::warn("nothing copied: no clipboard here");
        return false;
    }
    return true;
}

std::string GetClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL allocated the text, so SDL frees it, after the copy.
    SDL_free(text);
    return result;
}

}  // namespace engine
