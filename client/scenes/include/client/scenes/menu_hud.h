// The main menu's header: the player's rank badge and name, level, experience bar, and the
// currency balances.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

class CurrencyHUD;
class SliderComponent;

namespace engine {
class Text;
class UiImage;
}  // namespace engine

class MenuHUD : public engine::Component {
public:
    struct UI {
        engine::Handle<engine::Text> userName_text;
        engine::Handle<engine::Text> userLevel_text;
        engine::Handle<SliderComponent> experienceBar;
        engine::Handle<engine::UiImage> elo_image;
    };

    UI _ui;
    std::string userName;
    // The signed-in player's name (the hub's SocialManager in the game).
    std::function<std::string()> playerName;
    // Followed by the level ("LV. ").
    std::string levelPrefix = "LV. ";
    engine::Handle<CurrencyHUD> currency;

    void Init();
    // The level label, the bar's progress towards the next level and the badge with the name.
    void UpdateExperience();

protected:
    void OnDestroy() override;
};
