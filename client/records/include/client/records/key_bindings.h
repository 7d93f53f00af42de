// The keys and gamepad inputs of the fighter's commands: authored defaults, overridden per
// command by the player's own choice in the plain preferences ("keyBindings", "padBindings").
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "client/frame/enum_names.h"
#include "engine/input.h"

namespace engine {
class PreferenceStore;
}

// In the order the command gate reads them each frame.
enum class FighterCommand {
    Block,
    Charge,
    Technique0,
    Technique2,
    Technique1,
    Combat,
    Left,
    Right,
    Jump,
    Transformation,
    ChangeTechnique,
    Defeat,
    Count
};

template <>
struct EnumNames<FighterCommand> {
    static constexpr std::array<EnumEntry<FighterCommand>, 12> entries{{
        {FighterCommand::Block, "Block"},
        {FighterCommand::Charge, "Charge"},
        {FighterCommand::Technique0, "Technique0"},
        {FighterCommand::Technique2, "Technique2"},
        {FighterCommand::Technique1, "Technique1"},
        {FighterCommand::Combat, "Combat"},
        {FighterCommand::Left, "Left"},
        {FighterCommand::Right, "Right"},
        {FighterCommand::Jump, "Jump"},
        {FighterCommand::Transformation, "Transformation"},
        {FighterCommand::ChangeTechnique, "ChangeTechnique"},
        {FighterCommand::Defeat, "Defeat"},
    }};
};

// A gamepad button, or a stick or trigger pushed past half way in one direction.
struct PadInput {
    enum class Kind { Button, AxisPlus, AxisMinus };
    static constexpr float kAxisThreshold = 0.5f;

    Kind kind = Kind::Button;
    engine::GamepadButton button = engine::GamepadButton::A;
    engine::GamepadAxis axis = engine::GamepadAxis::LeftX;

    bool Held(const engine::Input& input) const;
    friend bool operator==(const PadInput&, const PadInput&) = default;
};

// One command's edges in the current frame, over all of its inputs.
struct CommandState {
    // An input of the command went down this frame.
    bool pressed = false;
    // An input went up this frame and none of the command's inputs is still held.
    bool released = false;
};

class KeyBindings {
public:
    static constexpr const char* kKeysPreference = "keyBindings";
    static constexpr const char* kPadPreference = "padBindings";
    static constexpr size_t kCommands = static_cast<size_t>(FighterCommand::Count);

    // JSON objects of command name to an array of input names: SDL's key names for the keys
    // ({"Left": ["A", "Left"]}), SDL's game controller button and axis names for the pad, an
    // axis with the sign of its direction ({"Left": ["dpleft", "-leftx"]}). Unknown commands
    // and names are errors; a command left out has no input.
    static base::Result<KeyBindings> FromJson(std::string_view keys, std::string_view pad = "{}");
    std::string KeysJson() const;
    std::string PadJson() const;

    // The player's choice over these defaults: each command a stored object names replaces
    // its default; a stored value that does not read is logged and leaves the defaults.
    KeyBindings WithPreferences(engine::PreferenceStore& plain) const;

    const std::vector<engine::Key>& Keys(FighterCommand command) const {
        return keys_[Index(command)];
    }
    const std::vector<PadInput>& Pad(FighterCommand command) const { return pad_[Index(command)]; }
    void SetKeys(FighterCommand command, std::vector<engine::Key> keys) {
        keys_[Index(command)] = std::move(keys);
    }
    void SetPad(FighterCommand command, std::vector<PadInput> inputs) {
        pad_[Index(command)] = std::move(inputs);
    }

    // Sticks and triggers report no edges of their own: `axesHeld` is whether the command's
    // axes were held in the previous frame, and becomes whether they are held now.
    CommandState Read(const engine::Input& input, FighterCommand command, bool& axesHeld) const;

private:
    static size_t Index(FighterCommand command) { return static_cast<size_t>(command); }
    std::array<std::vector<engine::Key>, kCommands> keys_;
    std::array<std::vector<PadInput>, kCommands> pad_;
};

// SDL's key names ("A", "Space", "Left", "Right Shift"); none for a name not listed.
std::optional<engine::Key> KeyFromName(std::string_view name);
std::string_view KeyName(engine::Key key);
// SDL's game controller names: buttons ("a", "leftshoulder", "dpup") and, with the sign of
// their direction, axes ("+leftx", "-leftx", "+righttrigger").
std::optional<PadInput> PadInputFromName(std::string_view name);
std::string PadInputName(const PadInput& input);
