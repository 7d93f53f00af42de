/*
 * Checks how fighter commands are tied to keys and gamepad inputs, from JSON text to the pressed
 * and released states a frame gives. Keys and pad inputs are two separate maps, each with its own
 * text, its own error prefix and its own stored preference. A player's preferences are laid over
 * the authored defaults, and a text that cannot be read leaves the defaults standing. Reading a
 * command merges all its inputs into one state, so several of them can overlap without ending the
 * command early.
 */
#include <gtest/gtest.h>

#include <functional>

#include "client/records/key_bindings.h"
#include "engine/input.h"
#include "support/test_data_dir.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

// A button input makes no use of the axis, so the helper fills it with one fixed value and all
// button inputs are built alike.
PadInput Button(GamepadButton button) {
    return {PadInput::Kind::Button, button, GamepadAxis::LeftX};
}
// The direction says which half of the axis counts, so the two sides of one stick can serve two
// commands. The button is only a filler here.
PadInput Axis(GamepadAxis axis, PadInput::Kind direction) {
    return {direction, GamepadButton::A, axis};
}

TEST(KeyBindingsTest, TheAuthoredMapGivesEveryCommandItsKeysAndPadInputs) {
    const KeyBindings& bindings = testsupport::AuthoredContent().keyBindings;
    using K = PadInput::Kind;
    // The lists are compared as vectors, so the order of the inputs matters as well as their
    // presence: A comes before the left arrow.
    struct Case {
        FighterCommand command;
        std::vector<Key> keys;
        std::vector<PadInput> pad;
    };
    const Case cases[] = {
        {FighterCommand::Block, {Key::S}, {Button(GamepadButton::LeftShoulder)}},
        {FighterCommand::Charge, {Key::O}, {Button(GamepadButton::Y)}},
        {FighterCommand::Technique0, {Key::Q}, {Button(GamepadButton::RightShoulder)}},
        {FighterCommand::Technique1, {Key::E}, {Axis(GamepadAxis::RightTrigger, K::AxisPlus)}},
        {FighterCommand::Technique2, {Key::R}, {Axis(GamepadAxis::LeftTrigger, K::AxisPlus)}},
        {FighterCommand::Combat, {Key::P}, {Button(GamepadButton::X)}},
        {FighterCommand::Left,
         {Key::A, Key::Left},
         {Button(GamepadButton::DpadLeft), Axis(GamepadAxis::LeftX, K::AxisMinus)}},
        {FighterCommand::Right,
         {Key::D, Key::Right},
         {Button(GamepadButton::DpadRight), Axis(GamepadAxis::LeftX, K::AxisPlus)}},
        {FighterCommand::Jump, {Key::Space}, {Button(GamepadButton::A)}},
        {FighterCommand::Transformation, {Key::W}, {Button(GamepadButton::DpadUp)}},
        {FighterCommand::ChangeTechnique, {Key::C}, {Button(GamepadButton::DpadDown)}},
        {FighterCommand::Defeat, {Key::M}, {}},
    };
    for (const Case& c : cases) {
        // Defeat has a key but no pad input, so its expected pad list is empty, not absent.
        EXPECT_EQ(bindings.Keys(c.command), c.keys) << EnumName(c.command);
        EXPECT_EQ(bindings.Pad(c.command), c.pad) << EnumName(c.command);
    }
}

TEST(KeyBindingsTest, BadTextNamesWhatIsWrong) {
    struct Case {
        const char* keys;
        const char* pad;
        const char* error;
    };
    // One text in each row is bad and the other is a valid empty object, so the prefix of the
    // message must name the right map. An array and a cut-off object give the same message. The
    // last three rows are pad names: "A" is good only as a key, "leftx" is an axis without a
    // direction, and "-dpleft" puts a direction on a button.
    const Case cases[] = {
        {"[1]", "{}", "keys: not a JSON object"},
        {"{", "{}", "keys: not a JSON object"},
        {R"({"Fly": ["F"]})", "{}", "keys: unknown command \"Fly\""},
        {R"({"Left": "A"})", "{}", "keys: Left: not an array of names"},
        {R"({"Left": [3]})", "{}", "keys: Left: a name is not a text"},
        {R"({"Jump": ["Spacebar"]})", "{}", "keys: Jump: unknown name \"Spacebar\""},
        {"{}", R"({"Jump": ["A"]})", "pad: Jump: unknown name \"A\""},
        {"{}", R"({"Left": ["leftx"]})", "pad: Left: unknown name \"leftx\""},
        {"{}", R"({"Left": ["-dpleft"]})", "pad: Left: unknown name \"-dpleft\""},
    };
    for (const Case& c : cases) {
        auto bindings = KeyBindings::FromJson(c.keys, c.pad);
        ASSERT_FALSE(bindings) << c.keys << c.pad;
        EXPECT_EQ(bindings.Reason(), c.error);
    }
}

TEST(KeyBindingsTest, BothMapsRoundTripThroughTheirJson) {
    // The changes are made on a copy, so the authored content that other tests read stays as it
    // is.
    KeyBindings bindings = testsupport::AuthoredContent().keyBindings;
    // The edits pick what a round trip could lose: the order of two keys, a command with no keys
    // at all, and the sign of an axis.
    bindings.SetKeys(FighterCommand::Jump, {Key::Up, Key::Space});
    bindings.SetKeys(FighterCommand::Defeat, {});
    bindings.SetPad(FighterCommand::Block, {Axis(GamepadAxis::RightY, PadInput::Kind::AxisMinus)});
    auto back = KeyBindings::FromJson(bindings.KeysJson(), bindings.PadJson());
    ASSERT_TRUE(back);
    // Walking the table of enum names compares every command listed there, including those the
    // test did not change.
    for (const auto& entry : EnumNames<FighterCommand>::entries) {
        EXPECT_EQ(back->Keys(entry.value), bindings.Keys(entry.value)) << entry.name;
        EXPECT_EQ(back->Pad(entry.value), bindings.Pad(entry.value)) << entry.name;
    }
}

// The base fixture supplies the storage that the preferences are written to.
class KeyPreferencesTest : public testsupport::DataDirTest {};

TEST_F(KeyPreferencesTest, ThePlayersChoiceReplacesOnlyTheCommandsItNames) {
    const KeyBindings& defaults = testsupport::AuthoredContent().keyBindings;
    // An empty list is a choice too: Block ends up with no key, while Left, which is not named,
    // keeps its default keys.
    storage->Plain().SetString(KeyBindings::kKeysPreference,
                               R"({"Jump": ["Up", "Space"], "Block": []})");
    // The pad text names only Jump, so Block keeps its pad button even though its keys were
    // cleared. The two maps are replaced independently.
    storage->Plain().SetString(KeyBindings::kPadPreference, R"({"Jump": ["b"]})");
    KeyBindings bindings = defaults.WithPreferences(storage->Plain());
    EXPECT_EQ(bindings.Keys(FighterCommand::Jump), (std::vector<Key>{Key::Up, Key::Space}));
    EXPECT_TRUE(bindings.Keys(FighterCommand::Block).empty());
    EXPECT_EQ(bindings.Keys(FighterCommand::Left), defaults.Keys(FighterCommand::Left));
    EXPECT_EQ(bindings.Pad(FighterCommand::Jump), std::vector<PadInput>{Button(GamepadButton::B)});
    EXPECT_EQ(bindings.Pad(FighterCommand::Block), defaults.Pad(FighterCommand::Block));
}

TEST_F(KeyPreferencesTest, AChoiceThatDoesNotReadLeavesTheDefaults) {
    const KeyBindings& defaults = testsupport::AuthoredContent().keyBindings;
    // The Jump entry is valid on its own, but the unknown name under Left spoils the whole text.
    // Nothing of it is applied, so Jump must keep its default as well.
    storage->Plain().SetString(KeyBindings::kKeysPreference, R"({"Jump": ["Up"], "Left": ["?"]})");
    // The pad preference holds a number where a text is expected, which must also fall back to the
    // defaults.
    storage->Plain().SetInt(KeyBindings::kPadPreference, 3);
    KeyBindings bindings = defaults.WithPreferences(storage->Plain());
    EXPECT_EQ(bindings.Keys(FighterCommand::Jump), defaults.Keys(FighterCommand::Jump));
    EXPECT_EQ(bindings.Keys(FighterCommand::Left), defaults.Keys(FighterCommand::Left));
    EXPECT_EQ(bindings.Pad(FighterCommand::Jump), defaults.Pad(FighterCommand::Jump));
}

TEST(KeyBindingsTest, ACommandIsReleasedOnlyWhenNoneOfItsInputsIsHeld) {
    KeyBindings bindings;
    bindings.SetKeys(FighterCommand::Left, {Key::A, Key::Left});
    bindings.SetPad(FighterCommand::Left, {Button(GamepadButton::DpadLeft),
                                           Axis(GamepadAxis::LeftX, PadInput::Kind::AxisMinus)});
    engine::Input input;
    input.ConnectGamepad(1);
    // The flag outlives the single step, because whether an axis was held before matters to the
    // next Read.
    bool axesHeld = false;
    // The steps build on each other: what one step holds down stays down until a later step lets
    // it go, so their order cannot be changed.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool pressed;
        bool released;
    };
    // Any newly held input counts as a press, even when another one is down already, as with the
    // arrow while A is held. A release needs the last held input to go: after A and the arrow are
    // up, the stick at -0.9 still holds the command, and it ends only when the stick returns to
    // -0.3. Pushing right to 0.9 does nothing, since only the minus half is bound.
    const Step steps[] = {
        {"A down", [&] { input.SetKey(Key::A, true); }, true, false},
        {"arrow down", [&] { input.SetKey(Key::Left, true); }, true, false},
        {"A up, arrow held", [&] { input.SetKey(Key::A, false); }, false, false},
        {"stick pushed", [&] { input.SetGamepadAxis(1, GamepadAxis::LeftX, -0.9f); }, true, false},
        {"arrow up, stick held", [&] { input.SetKey(Key::Left, false); }, false, false},
        {"stick barely left", [&] { input.SetGamepadAxis(1, GamepadAxis::LeftX, -0.3f); }, false,
         true},
        {"d-pad down", [&] { input.SetGamepadButton(1, GamepadButton::DpadLeft, true); }, true,
         false},
        {"d-pad up", [&] { input.SetGamepadButton(1, GamepadButton::DpadLeft, false); }, false,
         true},
        {"stick right", [&] { input.SetGamepadAxis(1, GamepadAxis::LeftX, 0.9f); }, false, false},
    };
    for (const Step& step : steps) {
        // The new frame has to begin before the change, so that only this step's change counts as
        // new input.
        input.BeginFrame();
        step.change();
        CommandState state = bindings.Read(input, FighterCommand::Left, axesHeld);
        EXPECT_EQ(state.pressed, step.pressed) << step.what;
        EXPECT_EQ(state.released, step.released) << step.what;
    }
}

}  // namespace
