/*
 * Connects the settings window's controls to a PlayerSettings copy held in settings_. Awake
 * registers a listener on each control that exists. Open reads the stored settings, lets Show copy
 * them into the controls and then starts the opening animation. From there a change to a control
 * goes through its setter into settings_, and Changed saves and applies the whole set at once. The
 * language takes its own path through LanguageChange and is not part of settings_.
 */
#include "client/ui/settings_window.h"

#include <algorithm>
#include <string>

#include "client/frame/static_components.h"
#include "client/ui/idioma_config.h"
#include "client/ui/language_change.h"
#include "client/ui/menu_style.h"
#include "engine/button.h"
#include "engine/slider.h"
#include "engine/storage.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "engine/ui_image.h"
#include "engine/world.h"

void SettingsWindow::Awake() {
    if (engine::Slider* music = _ui.musicSlider.Get()) {
        music->onValueChanged.AddListener([this](float v) { SetMusicVolume(v); });
    }
    if (engine::Slider* effects = _ui.effectsSlider.Get()) {
        effects->onValueChanged.AddListener([this](float v) { SetEffectsVolume(v); });
    }
    if (engine::Toggle* mute = _ui.musicMute.Get()) {
        mute->onValueChanged.AddListener([this](bool on) { MuteMusic(on); });
    }
    if (engine::Toggle* mute = _ui.effectsMute.Get()) {
        mute->onValueChanged.AddListener([this](bool on) { MuteEffects(on); });
    }
    if (engine::Toggle* full = _ui.fullscreen.Get()) {
        full->onValueChanged.AddListener([this](bool on) {
            SetDisplayMode(on ? engine::DisplayMode::Fullscreen : engine::DisplayMode::Window);
        });
    }
    for (size_t i = 0; i < _ui.languageButtons.size(); ++i) {
        if (engine::Button* b = _ui.languageButtons[i].Get()) {
            // The button's position in the list is the language number, so the buttons must stand
            // in the same order as the texts of a TextTable entry. The index is captured by value
            // because the loop variable is gone when the click comes.
            b->onClick.AddListener([this, i] { ChooseLanguage(static_cast<int>(i)); });
        }
    }
    if (engine::Button* rate = _ui.frameRateButton.Get()) {
        rate->onClick.AddListener([this] { NextFrameRateCap(); });
    }
    if (engine::Button* close = _ui.closeButton.Get()) {
        close->onClick.AddListener([this] { Close(); });
    }
}

void SettingsWindow::Open() {
    // Without a storage service settings_ keeps what it held before, and the window still opens
    // with those values.
    if (engine::Storage* storage = GetWorld().FindService<engine::Storage>()) {
        settings_ = PlayerSettings::Read(storage->Plain());
    }
    Show();
    // Started after Show, so the controls already hold the stored values when the animation
    // begins.
    if (WindowAnimation* window = _animation.Get()) window->ExternalOpen(windowParam);
}

void SettingsWindow::Close() {
    // Nothing is saved here, because each change was already written by Changed.
    if (WindowAnimation* window = _animation.Get()) window->ExternalClose(windowParam, onClosed);
}

void SettingsWindow::Show() {
    // While this is set, a listener triggered by the assignments below still updates settings_,
    // but Changed returns before saving or applying. Without it, filling in the first control
    // could write the settings back while the others still show old values.
    showing_ = true;
    if (engine::Slider* music = _ui.musicSlider.Get()) music->SetValue(settings_.sound.music);
    if (engine::Slider* effects = _ui.effectsSlider.Get()) {
        effects->SetValue(settings_.sound.effects);
    }
    if (engine::Toggle* mute = _ui.musicMute.Get()) mute->SetIsOn(settings_.sound.musicMuted);
    if (engine::Toggle* mute = _ui.effectsMute.Get()) mute->SetIsOn(settings_.sound.effectsMuted);
    if (engine::Toggle* full = _ui.fullscreen.Get()) {
        full->SetIsOn(settings_.displayMode == engine::DisplayMode::Fullscreen);
    }
    showing_ = false;
    ShowFrameRate();
    // The language is read from its own stored value, since settings_ does not supply it.
    ShowLanguage(IdiomaConfig::StoredLanguage(GetWorld()));
}

void SettingsWindow::SetMusicVolume(float volume) {
    settings_.sound.music = volume;
    Changed();
}

void SettingsWindow::SetEffectsVolume(float volume) {
    settings_.sound.effects = volume;
    Changed();
}

void SettingsWindow::MuteMusic(bool muted) {
    settings_.sound.musicMuted = muted;
    Changed();
}

void SettingsWindow::MuteEffects(bool muted) {
    settings_.sound.effectsMuted = muted;
    Changed();
}

void SettingsWindow::SetDisplayMode(engine::DisplayMode mode) {
    settings_.displayMode = mode;
    Changed();
}

void SettingsWindow::NextFrameRateCap() {
    if (frameRateCaps.empty()) return;
    // Steps to the next cap and wraps at the end: with caps 30, 60 and 0, a cap of 30 becomes 60,
    // 60 becomes 0 and 0 becomes 30. The test for end() comes first, so at + 1 is not formed from
    // a cap that was not found.
    auto at = std::find(frameRateCaps.begin(), frameRateCaps.end(), settings_.frameRateCap);
    // A cap not offered (set by hand in the file) steps to the first.
    settings_.frameRateCap = at == frameRateCaps.end() || at + 1 == frameRateCaps.end()
                                 ? frameRateCaps.front()
                                 : *(at + 1);
    ShowFrameRate();
    Changed();
}

void SettingsWindow::ChooseLanguage(int language) {
    // The change comes first because the frame rate label takes its words from the stored
    // language; ShowFrameRate then writes the label again in the new one.
    LanguageChange::Of(GetWorld()).Change(language);
    ShowLanguage(language);
    ShowFrameRate();
}

void SettingsWindow::Changed() {
    if (showing_) return;
    if (engine::Storage* storage = GetWorld().FindService<engine::Storage>()) {
        settings_.Write(storage->Plain());
    }
    StaticComponents* hub = StaticComponents::instance.Get();
    // The settings are applied even when there is no hub; the sound manager is then passed as
    // null.
    settings_.Apply(GetWorld(), hub ? hub->soundManager.Get() : nullptr);
}

void SettingsWindow::ShowFrameRate() {
    engine::Text* label = _ui.frameRateText.Get();
    if (!label) return;
    engine::World& world = GetWorld();
    // A cap above 0 is shown as the number with the text joined directly to it, so any space
    // between them must be part of the text. Zero or less shows the "noFrameCap" text.
    label->SetText(settings_.frameRateCap > 0 ? std::to_string(settings_.frameRateCap) +
                                                    texts.Get(world, "framesPerSecond")
                                              : texts.Get(world, "noFrameCap"));
}

// Colours one button as chosen and the others as neutral; a language without a button leaves them
// all neutral.
void SettingsWindow::ShowLanguage(int language) {
    for (size_t i = 0; i < _ui.languageButtons.size(); ++i) {
        engine::Button* b = _ui.languageButtons[i].Get();
        auto* image = b ? b->GetGameObject().GetComponent<engine::UiImage>() : nullptr;
        if (image) {
            image->color =
                static_cast<int>(i) == language ? menu_style::kAccent : menu_style::kNeutral;
        }
    }
}
