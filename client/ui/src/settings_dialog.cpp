/*
 * Builds the settings window and, one sorting order above it, the window for changing keys.
 * PanelWindow makes the part both share; the rest places rows of controls from the top down and
 * stores their handles in each window's _ui. Captions given by a text key are gathered by the
 * builder and handed to an IdiomaConfig on the window's root, which translates them when the
 * language changes. What the controls do is left to the window components, except for the
 * change-keys button, wired here.
 */
#include "client/ui/settings_dialog.h"

#include "client/ui/controls_window.h"
#include "client/ui/idioma_config.h"
#include "client/ui/key_capture_button.h"
#include "client/ui/menu_window.h"
#include "client/ui/notice_dialog.h"
#include "client/ui/notice_motor.h"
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

// Positions in the panel are measured from its centre, so x runs from -650 to 650 and y from -500
// to 500.
constexpr engine::Vec2 kWindowSize{1300, 1000};
constexpr float kLabelX = -380;  // the centre of each row's name
constexpr float kControlX = 170;
// Where every row's control begins (the volume sliders' left edge).
constexpr float kControlLeft = kControlX - 300;
constexpr float kFirstRow = 300;
// Rows step down from 300: the six rows stand at 300, 185, 70, -45, -160 and -275, above the close
// button at -420.
constexpr float kRowStep = 115;
// The order here is the order of the handles in languageButtons, so a new language belongs at the
// matching place.
constexpr const char* kLanguageKeys[] = {"languageEnglish", "languagePortuguese",
                                         "languageSpanish"};

constexpr engine::Vec2 kControlsSize{1200, 1010};
constexpr float kControlsFirstRow = 380;
constexpr float kControlsRowStep = 62;

// A window of its own holding one panel with the window's component on it: its animation,
// its texts, a title, and Escape as its close. `root` is the window's canvas.
template <class Window>
Window& PanelWindow(UiBuilder& b, const std::string& name, int order, engine::Vec2 size,
                    const char* titleKey, engine::GameObject*& root) {
    MenuWindow window = BuildMenuWindow(b.GetWorld(), name, order, size);
    // Handed out separately because the returned component sits on the panel, below the root.
    root = window.root;
    engine::GameObject& panel = b.Panel(name + " Panel", *window.content, {0, 0}, size, kPanel);
    auto& component = panel.AddComponent<Window>();
    component._animation = engine::HandleOf(*window.animation);
    // A copy shared by the component for opening and closing; it holds the backdrop and content
    // handles.
    component.windowParam = std::make_shared<WindowParam>(window.param);
    component.texts = b.Texts();
    // Centred 65 units below the panel's top edge: at y 435 for the settings, whose height is
    // 1000.
    b.TextBox(name + " Title", panel, {0, size.y / 2 - 65}, {size.x - 80, 80}, titleKey, 50,
              engine::TextAnchor::MiddleCenter)
        .fontStyle = engine::FontStyle::Bold;
    // Placed on the content, which is inactive until the window opens.
    window.content->AddComponent<engine::BackAction>().onBack.AddListener(
        [w = engine::HandleOf(component)] {
            if (w) w->Close();
        });
    return component;
}

// The controls window, over the settings.
ControlsWindow& BuildControls(engine::World& world, NoticeMotor& notice) {
    UiBuilder b(world, TextTable::Load(kMenuTextsFile));
    engine::GameObject* root = nullptr;
    // One order above the settings, so this window is drawn over the one it is opened from.
    auto& controls = PanelWindow<ControlsWindow>(b, "Controls", kWindowOrder + 1, kControlsSize,
                                                 "controlsTitle", root);
    // The component was added to the panel itself, so its own object is the parent for the rows.
    engine::GameObject& panel = controls.GetGameObject();
    controls._notice = engine::HandleOf(notice);
    float y = kControlsFirstRow;
    // One row per command in the enum's name table. Steps of 62 from 380 leave room for twelve
    // rows above the buttons; a thirteenth would stand at -364 and overlap them.
    for (const auto& entry : EnumNames<FighterCommand>::entries) {
        std::string name(entry.name);
        // The text key is made from the command's name, so every command needs a text under
        // "command" plus that name.
        b.TextBox(name + " Command", panel, {-300, y}, {480, 56}, "command" + name, 32,
                  engine::TextAnchor::MiddleLeft);
        // This reference holds only until the next emplace_back, so the row is completed within
        // this pass.
        ControlsWindow::Row& row = controls._ui.rows.emplace_back();
        row.command = entry.value;
        for (size_t slot = 0; slot < ControlsWindow::kKeysPerCommand; ++slot) {
            // Keys are 250 wide and 270 apart: the first two are centred at 160 and 430, with 20
            // units between them.
            engine::GameObject& key =
                b.Panel(name + " Key " + std::to_string(slot + 1), panel,
                        {160 + 270 * static_cast<float>(slot), y}, {250, 54}, kNeutral);
            // A plain label rather than a keyed text, since it shows a key and not a translated
            // caption.
            b.PlainLabel(key, "Key Text", 30, engine::TextAnchor::MiddleCenter);
            row.keys[slot] = engine::HandleOf(key.AddComponent<KeyCaptureButton>());
        }
        y -= kControlsRowStep;
    }
    // 75 units above the bottom edge: -505 + 75 = -430.
    float buttonsY = -kControlsSize.y / 2 + 75;
    controls._ui.defaultsButton =
        engine::HandleOf(b.ButtonBox("Controls Defaults Button", panel, {-250, buttonsY},
                                     {440, 100}, kNeutral, "defaultKeys", 36));
    controls._ui.closeButton = engine::HandleOf(b.ButtonBox(
        "Controls Close Button", panel, {250, buttonsY}, {440, 100}, kConfirm, "closeButton", 38));
    // Taken after the last keyed text, so that none is left out of the translations. The config
    // goes on the root, which is active even while the content is hidden, so it is registered for
    // language changes with the window closed.
    root->AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
    return controls;
}

SettingsWindow& Build(engine::World& world, std::vector<int> caps, NoticeMotor& notice,
                      engine::GameObject*& root) {
    UiBuilder b(world, TextTable::Load(kMenuTextsFile));
    auto& settings = PanelWindow<SettingsWindow>(b, "Settings", kWindowOrder, kWindowSize,
                                                 "settingsTitle", root);
    engine::GameObject& panel = settings.GetGameObject();
    settings.frameRateCaps = std::move(caps);
    int row = 0;
    // Writes the row's name and returns its height, moving on one row per call; the order of the
    // calls is therefore the order on screen.
    auto rowName = [&](const char* key) {
        float y = kFirstRow - kRowStep * static_cast<float>(row++);
        b.TextBox(std::string(key) + " Row", panel, {kLabelX, y}, {380, 80}, key, 38,
                  engine::TextAnchor::MiddleLeft);
        return y;
    };
    // One volume row: name, slider, mute toggle and its label. The handles are filled through the
    // reference parameters.
    auto volume = [&](const char* key, const char* name, engine::Handle<engine::Slider>& slider,
                      engine::Handle<engine::Toggle>& mute) {
        float y = rowName(key);
        // Centred at 110 and 480 wide, so its left edge is -130, which is kControlLeft.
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
        // Buttons 230 wide at steps of 250: centres at -15, 235 and 485, the first beginning at
        // kControlLeft.
        settings._ui.languageButtons.push_back(engine::HandleOf(b.ButtonBox(
            kLanguageKeys[i], panel, {kControlLeft + 115 + 250 * static_cast<float>(i), y},
            {230, 80}, kNeutral, kLanguageKeys[i], 32)));
    }
    y = rowName("fullscreen");
    // 170 - 244 = -74, less half of 112, again gives the left edge -130.
    settings._ui.fullscreen =
        engine::HandleOf(b.ToggleBox("Fullscreen Toggle", panel, {kControlX - 244, y}, {112, 56}));
    y = rowName("frameRate");
    engine::GameObject& rate =
        b.Panel("Frame Rate Button", panel, {kControlX - 60, y}, {480, 80}, kNeutral);
    // Made from a panel and a plain label instead of ButtonBox, because the window keeps the
    // text's handle to show the current rate.
    settings._ui.frameRateButton = engine::HandleOf(rate.AddComponent<engine::Button>());
    settings._ui.frameRateText = engine::HandleOf(
        b.PlainLabel(rate, "Frame Rate Text", 34, engine::TextAnchor::MiddleCenter));

    y = rowName("controls");
    engine::Button& keys = b.ButtonBox("Change Keys Button", panel, {kControlX - 60, y}, {480, 80},
                                       kNeutral, "changeKeys", 34);
    // The capture is evaluated once, here, so the controls window is built along with the settings
    // and a click only opens it.
    keys.onClick.AddListener([c = engine::HandleOf(BuildControls(world, notice))] {
        if (c) c->Open();
    });

    settings._ui.closeButton =
        engine::HandleOf(b.ButtonBox("Settings Close Button", panel, {0, -kWindowSize.y / 2 + 80},
                                     {440, 100}, kConfirm, "closeButton", 38));
    // As in the controls window, this follows the last keyed text.
    root->AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
    return settings;
}

}  // namespace

SettingsWindow& BuildSettingsWindow(engine::World& world, std::vector<int> frameRateCaps,
                                    NoticeMotor& notice) {
    SettingsWindow* built = nullptr;
    world.Instantiate([&](engine::World& w) -> engine::GameObject& {
        engine::GameObject* root = nullptr;
        // The list is moved into the window, so the callback can be run only once.
        built = &Build(w, std::move(frameRateCaps), notice, root);
        // Instantiate is given the window's root, while the caller gets the component on the panel
        // beneath it.
        return *root;
    });
    return *built;
}
