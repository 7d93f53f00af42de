// Turns SDL's keyboard, text, mouse, finger and game-controller events into a world's input,
// and opens game controllers as they are plugged in and closes them as they go.
#pragma once

#include <memory>

#include "engine/world.h"

union SDL_Event;

namespace engine {

class SdlInput {
public:
    // Starts SDL's game-controller layer; without it (logged) the keyboard and pointers
    // still work. SDL reports the pads already plugged in as arrivals.
    explicit SdlInput(World& world);
    SdlInput(const SdlInput&) = delete;
    ~SdlInput();

    // Feeds one event into the world's input; false when it is not an input event.
    bool Feed(const SDL_Event& event);
    int OpenGamepads() const;

private:
    struct Gamepads;  // the open SDL controllers by instance id

    World& world_;
    std::unique_ptr<Gamepads> gamepads_;
};

}  // namespace engine
