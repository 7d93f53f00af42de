#include <gtest/gtest.h>

#include "client/records/key_bindings.h"
#include "engine/input.h"
#include "support/test_data_dir.h"

namespace {

using engine::Key;

TEST(KeyBindingsTest, TheAuthoredMapGivesEveryCommandItsKeysAndArrowsBesideAAndD) {
    const KeyBindings& keys = testsupport::AuthoredContent().keyBindings;
    struct Case {
        FighterCommand command;
        std::vector<Key> expected;
    };
    for (const Case& c :
         {Case{FighterCommand::Block, {Key::S}}, Case{FighterCommand::Charge, {Key::O}},
          Case{FighterCommand::Technique0, {Key::Q}}, Case{FighterCommand::Technique1, {Key::E}},
          Case{FighterCommand::Technique2, {Key::R}}, Case{FighterCommand::Combat, {Key::P}},
          Case{FighterCommand::Left, {Key::A, Key::Left}},
          Case{FighterCommand::Right, {Key::D, Key::Right}},
          Case{FighterCommand::Jump, {Key::Space}}, Case{FighterCommand::Defeat, {Key::M}}}) {
        EXPECT_EQ(keys.Keys(c.command), c.expected) << EnumName(c.command);
    }
}

TEST(KeyBindingsTest, BadTextNamesWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {Case{"[1]", "not a JSON object"}, Case{"{", "not a JSON object"},
                          Case{R"({"Fly": ["F"]})", "unknown command \"Fly\""},
                          Case{R"({"Left": "A"})", "Left: not an array of key names"},
                          Case{R"({"Left": [3]})", "Left: a key name is not a text"},
                          Case{R"({"Jump": ["Spacebar"]})", "Jump: unknown key \"Spacebar\""}}) {
        auto keys = KeyBindings::FromJson(c.text);
        ASSERT_FALSE(keys) << c.text;
        EXPECT_EQ(keys.Reason(), c.error) << c.text;
    }
}

TEST(KeyBindingsTest, TextRoundTripsThroughItsJson) {
    KeyBindings keys = testsupport::AuthoredContent().keyBindings;
    keys.SetKeys(FighterCommand::Jump, {Key::Up, Key::Space});
    keys.SetKeys(FighterCommand::Defeat, {});
    auto back = KeyBindings::FromJson(keys.ToJson());
    ASSERT_TRUE(back);
    for (const auto& entry : EnumNames<FighterCommand>::entries)
        EXPECT_EQ(back->Keys(entry.value), keys.Keys(entry.value)) << entry.name;
}

class KeyPreferencesTest : public testsupport::DataDirTest {};

TEST_F(KeyPreferencesTest, ThePlayersChoiceReplacesOnlyTheCommandsItNames) {
    const KeyBindings& defaults = testsupport::AuthoredContent().keyBindings;
    storage->Plain().SetString(KeyBindings::kPreferenceKey,
                               R"({"Jump": ["Up", "Space"], "Block": []})");
    KeyBindings keys = defaults.WithPreferences(storage->Plain());
    EXPECT_EQ(keys.Keys(FighterCommand::Jump), (std::vector<Key>{Key::Up, Key::Space}));
    EXPECT_TRUE(keys.Keys(FighterCommand::Block).empty());
    EXPECT_EQ(keys.Keys(FighterCommand::Left), defaults.Keys(FighterCommand::Left));
}

TEST_F(KeyPreferencesTest, AChoiceThatDoesNotReadLeavesTheDefaults) {
    const KeyBindings& defaults = testsupport::AuthoredContent().keyBindings;
    storage->Plain().SetString(KeyBindings::kPreferenceKey, R"({"Jump": ["Up"], "Left": ["?"]})");
    KeyBindings keys = defaults.WithPreferences(storage->Plain());
    EXPECT_EQ(keys.Keys(FighterCommand::Jump), defaults.Keys(FighterCommand::Jump));
    EXPECT_EQ(keys.Keys(FighterCommand::Left), defaults.Keys(FighterCommand::Left));
}

TEST(KeyBindingsTest, ACommandIsReleasedOnlyWhenNoneOfItsKeysIsHeld) {
    KeyBindings keys;
    keys.SetKeys(FighterCommand::Left, {Key::A, Key::Left});
    engine::Input input;
    auto step = [&](Key key, bool down) {
        input.BeginFrame();
        input.SetKey(key, down);
        return keys.Read(input, FighterCommand::Left);
    };
    CommandState s = step(Key::A, true);
    EXPECT_TRUE(s.pressed);
    EXPECT_FALSE(s.released);
    s = step(Key::Left, true);
    EXPECT_TRUE(s.pressed) << "a second key's press is a press of its own";
    s = step(Key::A, false);
    EXPECT_FALSE(s.released) << "the arrow still holds the command";
    s = step(Key::Left, false);
    EXPECT_TRUE(s.released);
    EXPECT_FALSE(s.pressed);
}

}  // namespace
