/*
 * Works the settings window through its own controls and checks that changes reach both the kept
 * preferences and the running game: sound, frame rate, display mode and labels. The fixture loads
 * the main menu and opens the window, so every test starts with it showing and can act on it
 * directly.
 */
#include <gtest/gtest.h>

#include "client/scenes/game_scene.h"
#include "client/ui/settings_window.h"
#include "client/ui/sound_manager.h"
#include "engine/audio_source.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "menu_scene_test.h"

namespace {

class SettingsTest : public testsupport::MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        LoadGameScene();
        // Needs the loaded menu, whose button opens the window.
        OpenWindow("Settings Button", "Settings Panel");
    }
    engine::PlainPreferences& Plain() { return storage->Plain(); }
    SoundManager& Sound() { return *hub->soundManager; }
    std::string TextOf(const char* object) {
        return world.Find(object)->GetComponentInChildren<engine::Text>()->GetText();
    }
};

TEST_F(SettingsTest, LevelsAndMutesAreKeptAndHeardAtOnce) {
    ui.Click("Music Volume");  // the middle of the track
    // The fallback of -1 lies far outside the tolerance, so a level that was never saved fails the
    // check.
    EXPECT_NEAR(Plain().GetFloat("musicVolume", -1), 0.5f, 0.02f);
    EXPECT_NEAR(Sound().audioSourceLoop->Volume(), 0.5f, 0.02f);
    EXPECT_EQ(Sound().audioSourceEffects->Volume(), 1) << "the effects keep their level";

    ui.Click("Effects Mute");
    EXPECT_TRUE(Plain().GetBool("effectsMuted"));
    EXPECT_TRUE(Sound().audioSourceEffects->Mute());
    EXPECT_FALSE(Sound().audioSourceLoop->Mute()) << "the music plays on";

    // The keyboard steps a level by a tenth.
    for (int i = 0; i < 40 && ui.Focused() != "Effects Volume"; ++i) {
        // Stops as soon as the slider has the focus. If forty presses do not reach it, Left goes
        // elsewhere and the level check below fails.
        ui.Press(engine::Key::Tab);
    }
    ui.Press(engine::Key::Left);
    // One step down from the full level of 1; the mute set above does not change the level that is
    // kept.
    EXPECT_NEAR(Plain().GetFloat("effectsVolume", -1), 0.9f, 0.001f);
}

TEST_F(SettingsTest, TheFrameRateButtonStepsThroughTheCapsAndTheDisplayFollowsTheToggle) {
    EXPECT_EQ(TextOf("Frame Rate Button"), "60 fps");
    std::vector<std::string> shown;
    std::vector<int> targets;
    // Five clicks make one full round from 60 back to 60. No cap is held as a target of -1.
    for (int i = 0; i < 5; ++i) {
        ui.Click("Frame Rate Button");
        shown.push_back(TextOf("Frame Rate Button"));
        targets.push_back(world.Settings().targetFrameRate);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"120 fps", "144 fps", "No cap", "30 fps", "60 fps"}));
    EXPECT_EQ(targets, (std::vector<int>{120, 144, -1, 30, 60}));
    EXPECT_EQ(Plain().GetInt("frameRateCap"), 60);

    ui.Click("Fullscreen Toggle");
    EXPECT_EQ(world.Settings().displayMode, engine::DisplayMode::Fullscreen);
    EXPECT_EQ(Plain().GetString("displayMode"), "Fullscreen");
    ui.Click("Fullscreen Toggle");
    EXPECT_EQ(world.Settings().displayMode, engine::DisplayMode::Window);
}

TEST_F(SettingsTest, ALanguageRelabelsTheWholeMenuAtOnce) {
    ui.Click("Português");
    EXPECT_EQ(Plain().GetInt("Idioma", -1), 1);
    EXPECT_EQ(TextOf("settingsTitle"), "Configurações");
    EXPECT_EQ(TextOf("Play Button"), "Jogar");
    // Only the prefix is translated; the level number stays.
    EXPECT_EQ(TextOf("Player Level"), "NV. 0");
    EXPECT_EQ(TextOf("Frame Rate Button"), "60 fps");
    ui.Press(engine::Key::Escape);
    ui.Run(0.5f);
    EXPECT_FALSE(ui.Shown("Settings Panel"));
    // The notice opens after the switch, so its texts must come from the new language too.
    ui.Click("Quit Button");
    ui.Run(0.5f);
    EXPECT_EQ(TextOf("Notice Description"), "Sair do Skyfray agora?");
    EXPECT_EQ(TextOf("Notice Confirm Button"), "OK");
    EXPECT_EQ(TextOf("Notice Close Button"), "Fechar");
}

TEST_F(SettingsTest, AReopenedWindowShowsWhatWasKept) {
    ui.Click("Music Mute");
    // One click moves the cap from 60 to 120, which the reopened window must show again.
    ui.Click("Frame Rate Button");
    ui.Click("Settings Close Button");
    ui.Run(0.5f);
    ui.Click("Settings Button");
    ui.Run(0.5f);
    EXPECT_TRUE(world.Find("Music Mute")->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_EQ(TextOf("Frame Rate Button"), "120 fps");
}

}  // namespace
