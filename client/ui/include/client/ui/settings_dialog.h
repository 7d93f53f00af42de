// The settings window of a menu scene, on its own canvas, built closed.
#pragma once

#include <vector>

class SettingsWindow;

namespace engine {
class World;
}

// `frameRateCaps` in the order the cap button steps through them; 0 for no cap.
SettingsWindow& BuildSettingsWindow(engine::World& world, std::vector<int> frameRateCaps);
