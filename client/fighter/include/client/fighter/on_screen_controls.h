// The arena's on-screen fighting controls: one button per authored entry on a canvas of its
// own, pressed and released through GlobalInput. Each pointer (the mouse or a finger) holds
// its own button, so one finger walks while another fires.
#pragma once

#include <vector>

#include "client/records/on_screen_control.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
class GlobalInput;

// The buttons are named by their control ("Left Button") and labelled as authored.
engine::GameObject& BuildOnScreenControls(engine::World& world, GlobalInput& input,
                                          const std::vector<OnScreenControl>& layout);
