// The main menu's authored layout data (data/main_menu.json): the play options, each with its
// icon and one description per language, and the frame-rate caps the settings offer.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace scenes {

struct MainMenuData {
    struct Option {
        std::string icon;
        std::vector<std::string> description;  // by Idioma
    };
    std::vector<Option> playOptions;
    std::vector<int> frameRateCaps;  // frames a second; 0 for no cap
};

base::Result<MainMenuData> LoadMainMenuData();

}  // namespace scenes
