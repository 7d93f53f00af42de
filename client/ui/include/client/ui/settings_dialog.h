// The settings window of a menu scene and its controls window, each on its own canvas, built
// closed. The notice reports a key refused.
#pragma once

#include <vector>

class NoticeMotor;
class SettingsWindow;

namespace engine {
class World;
}

// `frameRateCaps` in the order the cap button steps through them; 0 for no cap.
SettingsWindow& BuildSettingsWindow(engine::World& world, std::vector<int> frameRateCaps,
                                    NoticeMotor& notice);
