// The notice dialog of a screen: its own canvas over every window, built closed. A scene
// builds one and hands it to every component that reports to the player or asks for a text.
#pragma once

class NoticeMotor;

namespace engine {
class World;
}

// The texts of every menu widget the screens share (data/menus.json).
inline constexpr const char* kMenuTextsFile = "data/menus.json";

NoticeMotor& BuildNoticeDialog(engine::World& world);
