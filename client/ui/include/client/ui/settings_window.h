// The settings window: music and effects levels and mutes, the language, window or full
// screen, the frame-rate cap. Every change is kept in prefs.json and applied at once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/ui/player_settings.h"
#include "client/ui/text_table.h"
#include "client/ui/window_animation.h"
#include "client/ui/window_param.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Button;
class Slider;
class Text;
class Toggle;
}  // namespace engine

class SettingsWindow : public engine::Component {
public:
    struct UI {
        engine::Handle<engine::Slider> musicSlider;
        engine::Handle<engine::Slider> effectsSlider;
        engine::Handle<engine::Toggle> musicMute;
        engine::Handle<engine::Toggle> effectsMute;
        engine::Handle<engine::Toggle> fullscreen;
        std::vector<engine::Handle<engine::Button>> languageButtons;  // by Idioma
        engine::Handle<engine::Button> frameRateButton;
        engine::Handle<engine::Text> frameRateText;
        engine::Handle<engine::Button> closeButton;
    };

    UI _ui;
    engine::Handle<WindowAnimation> _animation;
    std::shared_ptr<WindowParam> windowParam = std::make_shared<WindowParam>();
    std::vector<int> frameRateCaps;  // offered in this order; 0 for no cap
    TextTable texts;                 // "framesPerSecond", "noFrameCap"
    std::function<void()> onClosed;

    void Open();
    void Close();

    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    void MuteMusic(bool muted);
    void MuteEffects(bool muted);
    void SetDisplayMode(engine::DisplayMode mode);
    // The next cap of the list, the first after the last.
    void NextFrameRateCap();
    void ChooseLanguage(int language);

    const PlayerSettings& Settings() const { return settings_; }

protected:
    void Awake() override;

private:
    void Changed();
    void Show();
    void ShowFrameRate();
    void ShowLanguage(int language);

    PlayerSettings settings_;
    bool showing_ = false;  // the controls are being set from the stored values
};
