#include "client/ui/settings_dialog.h"

#include "client/ui/idioma_config.h"
#include "client/ui/menu_window.h"
#include "client/ui/notice_dialog.h"
#include "client/ui/settings_window.h"
#include "client/ui/ui_builder.h"
#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "engine/world.h"

namespace {

using namespace menu_style;

constexpr engine::Vec2 kWindowSize{1300, 900};
constexpr float kLabelX = -380;  // the centre of each row's name
constexpr float kControlX = 170;
constexpr float kFirstRow = 250;
constexpr float kRowStep = 115;
constexpr const char* kLanguageKeys[] = {"languageEnglish", "languagePortuguese",
                                         "languageSpanish"};

SettingsWindow& Build(engine::World& world, std::vector<int> caps, engine::GameObject*& root) {
    MenuWindow window = BuildMenuWindow(world, "Settings", kWindowOrder, kWindowSize);
    root = window.root;
    UiBuilder b(world, TextTable::Load(kMenuTextsFile));
    engine::GameObject& panel =
        b.Panel("Settings Panel", *window.content, {0, 0}, kWindowSize, kPanel);
    auto& settings = panel.AddComponent<SettingsWindow>();
    settings._animation = engine::HandleOf(*window.animation);
    settings.windowParam = std::make_shared<WindowParam>(window.param);
    settings.frameRateCaps = std::move(caps);
    settings.texts = b.Texts();

    b.TextBox("Settings Title", panel, {0, kWindowSize.y / 2 - 70}, {kWindowSize.x - 80, 80},
              "settingsTitle", 50, engine::TextAnchor::MiddleCenter)
        .fontStyle = engine::FontStyle::Bold;
    int row = 0;
    auto rowName = [&](const char* key) {
        float y = kFirstRow - kRowStep * static_cast<float>(row++);
        b.TextBox(std::string(key) + " Row", panel, {kLabelX, y}, {380, 80}, key, 38,
                  engine::TextAnchor::MiddleLeft);
        return y;
    };
    auto volume = [&](const char* key, const char* name, engine::Handle<engine::Slider>& slider,
                      engine::Handle<engine::Toggle>& mute) {
        float y = rowName(key);
        slider = engine::HandleOf(
            b.SliderBox(std::string(name) + " Volume", panel, {kControlX - 60, y}, {480, 36}));
        mute = engine::HandleOf(
            b.ToggleBox(std::string(name) + " Mute", panel, {kControlX + 290, y}, {112, 56}));
        b.TextBox(std::string(name) + " Mute Label", panel, {kControlX + 420, y}, {130, 60}, "mute",
                  30, engine::TextAnchor::MiddleLeft);
    };
    volume("music", "Music", settings._ui.musicSlider, settings._ui.musicMute);
    volume("effects", "Effects", settings._ui.effectsSlider, settings._ui.effectsMute);

    float y = rowName("language");
    for (size_t i = 0; i < std::size(kLanguageKeys); ++i) {
        settings._ui.languageButtons.push_back(engine::HandleOf(
            b.ButtonBox(kLanguageKeys[i], panel, {kControlX - 170 + 250 * static_cast<float>(i), y},
                        {230, 80}, kNeutral, kLanguageKeys[i], 32)));
    }
    y = rowName("fullscreen");
    settings._ui.fullscreen =
        engine::HandleOf(b.ToggleBox("Fullscreen Toggle", panel, {kControlX - 244, y}, {112, 56}));
    y = rowName("frameRate");
    engine::GameObject& rate =
        b.Panel("Frame Rate Button", panel, {kControlX - 60, y}, {480, 80}, kNeutral);
    settings._ui.frameRateButton = engine::HandleOf(rate.AddComponent<engine::Button>());
    settings._ui.frameRateText = engine::HandleOf(
        b.PlainLabel(rate, "Frame Rate Text", 34, engine::TextAnchor::MiddleCenter));

    settings._ui.closeButton =
        engine::HandleOf(b.ButtonBox("Settings Close Button", panel, {0, -kWindowSize.y / 2 + 80},
                                     {440, 100}, kConfirm, "closeButton", 38));
    window.content->AddComponent<engine::BackAction>().onBack.AddListener(
        [s = engine::HandleOf(settings)] {
            if (s) s->Close();
        });
    window.root->AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
    return settings;
}

}  // namespace

SettingsWindow& BuildSettingsWindow(engine::World& world, std::vector<int> frameRateCaps) {
    SettingsWindow* built = nullptr;
    world.Instantiate([&](engine::World& w) -> engine::GameObject& {
        engine::GameObject* root = nullptr;
        built = &Build(w, std::move(frameRateCaps), root);
        return *root;
    });
    return *built;
}
