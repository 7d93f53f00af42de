/*
 * Drives the key settings window as a player would, by clicks and key presses on the real menu
 * scene, and checks both what the window shows and what is stored. The fixture opens the settings
 * and then the controls panel. After a change the tests build the fighter's bindings anew from the
 * plain store, so they see what was saved and not just what is displayed.
 */
#include <gtest/gtest.h>

#include "client/records/key_bindings.h"
#include "client/scenes/game_scene.h"
#include "client/ui/controls_window.h"
#include "engine/text.h"
#include "menu_scene_test.h"

namespace {

class ControlsTest : public testsupport::MenuSceneTest {
protected:
    // The order follows the menu: the button for the controls panel sits in the settings panel,
    // which must be open first.
    void SetUp() override {
        MenuSceneTest::SetUp();
        LoadGameScene();
        OpenWindow("Settings Button", "Settings Panel");
        OpenWindow("Change Keys Button", "Controls Panel");
    }
    // Slots count from 1, so "Jump" and 2 find the object "Jump Key 2".
    std::string KeyText(const std::string& command, int slot) {
        return world.Find(command + " Key " + std::to_string(slot))
            ->GetComponentInChildren<engine::Text>()
            ->GetText();
    }
    // What the fighter reads: the authored keys under the player's choice.
    KeyBindings FightersKeys() {
        return testsupport::AuthoredContent().keyBindings.WithPreferences(storage->Plain());
    }
};

TEST_F(ControlsTest, TheWindowShowsTheKeysInUse) {
    EXPECT_EQ(KeyText("Block", 1), "S");
    EXPECT_EQ(KeyText("Left", 1), "A");
    EXPECT_EQ(KeyText("Left", 2), "Left");
    EXPECT_EQ(KeyText("Jump", 1), "Space");
    // A slot without a key shows a dash, not an empty text.
    EXPECT_EQ(KeyText("Jump", 2), "—");
    EXPECT_EQ(KeyText("Defeat", 1), "M");
}

TEST_F(ControlsTest, ANewKeyIsKeptForTheFighterAtOnce) {
    ui.Click("Jump Key 1");
    EXPECT_EQ(KeyText("Jump", 1), "Press a key…");
    ui.Press(engine::Key::J);
    EXPECT_EQ(KeyText("Jump", 1), "J");
    ui.Click("Jump Key 2");
    ui.Press(engine::Key::Up);
    // Both slots are kept in slot order: J from the first, Up from the second.
    EXPECT_EQ(FightersKeys().Keys(FighterCommand::Jump),
              (std::vector<engine::Key>{engine::Key::J, engine::Key::Up}));
    EXPECT_EQ(FightersKeys().Keys(FighterCommand::Left),
              (std::vector<engine::Key>{engine::Key::A, engine::Key::Left}))
        << "the other commands keep theirs";

    ui.Click("Controls Defaults Button");
    EXPECT_EQ(KeyText("Jump", 1), "Space");
    // Going back to the defaults removes the stored entry instead of saving the default keys, so
    // the authored ones apply again.
    EXPECT_FALSE(storage->Plain().HasKey(KeyBindings::kKeysPreference));
}

TEST_F(ControlsTest, AKeyAnotherCommandUsesIsRefusedWithANotice) {
    ui.Click("Jump Key 1");
    // A is the first key of Left, so the choice clashes; the old key stays and nothing is stored.
    ui.Press(engine::Key::A);
    ui.Run(0.5f);
    ASSERT_TRUE(ui.Shown("Notice Background"));
    EXPECT_EQ(world.Find("Notice Description")->GetComponent<engine::Text>()->GetText(),
              "A is already used for Move left.");
    EXPECT_EQ(KeyText("Jump", 1), "Space");
    EXPECT_FALSE(storage->Plain().HasKey(KeyBindings::kKeysPreference));
    ui.Click("Notice Close Button");
    ui.Run(0.5f);
    EXPECT_FALSE(ui.Shown("Notice Background"));
    EXPECT_TRUE(ui.Shown("Controls Panel"));
}

TEST_F(ControlsTest, TheKeyboardChoosesAKeyAndEscapeGivesUpWithoutClosing) {
    // The limit of 40 presses ends the search if the focus never gets there, and the check below
    // then reports it.
    for (int i = 0; i < 40 && ui.Focused() != "Block Key 1"; ++i) {
        ui.Press(engine::Key::Tab);
    }
    ASSERT_EQ(ui.Focused(), "Block Key 1");
    ui.Press(engine::Key::Return);  // starts the wait; the Return is not the answer
    EXPECT_EQ(KeyText("Block", 1), "Press a key…");
    // The first Escape only ends the wait for a key. The one at the end of the test, with no wait
    // running, closes the panel.
    ui.Press(engine::Key::Escape);
    EXPECT_EQ(KeyText("Block", 1), "S");
    EXPECT_TRUE(ui.Shown("Controls Panel"));
    ui.Press(engine::Key::Return);
    ui.Press(engine::Key::Down);  // an arrow is a key like any other here
    EXPECT_EQ(FightersKeys().Keys(FighterCommand::Block),
              std::vector<engine::Key>{engine::Key::Down});
    ui.Press(engine::Key::Escape);
    ui.Run(0.5f);
    EXPECT_FALSE(ui.Shown("Controls Panel"));
    EXPECT_TRUE(ui.Shown("Settings Panel"));
}

}  // namespace
