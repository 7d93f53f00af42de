// The keys of the fighter's commands: authored defaults, overridden per command by the
// player's own choice in the plain preferences ("keyBindings").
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
    Defeat,
    Count
};

template <>
struct EnumNames<FighterCommand> {
    static constexpr std::array<EnumEntry<FighterCommand>, 10> entries{{
        {FighterCommand::Block, "Block"},
        {FighterCommand::Charge, "Charge"},
        {FighterCommand::Technique0, "Technique0"},
        {FighterCommand::Technique2, "Technique2"},
        {FighterCommand::Technique1, "Technique1"},
        {FighterCommand::Combat, "Combat"},
        {FighterCommand::Left, "Left"},
        {FighterCommand::Right, "Right"},
        {FighterCommand::Jump, "Jump"},
        {FighterCommand::Defeat, "Defeat"},
    }};
};

// One command's edges in the current frame, over all of its keys.
struct CommandState {
    // A key of the command went down this frame.
    bool pressed = false;
    // A key of the command went up this frame and none of its keys is still held.
    bool released = false;
};

class KeyBindings {
public:
    static constexpr const char* kPreferenceKey = "keyBindings";
    static constexpr size_t kCommands = static_cast<size_t>(FighterCommand::Count);

    // A JSON object of command name to an array of key names ({"Left": ["A", "Left"]});
    // unknown commands and keys are errors. A command left out has no key.
    static base::Result<KeyBindings> FromJson(std::string_view text);
    std::string ToJson() const;

    // The player's choice over these defaults: each command the stored object names with a
    // valid list replaces the default; a stored value that does not read is logged and
    // the defaults stay.
    KeyBindings WithPreferences(engine::PreferenceStore& plain) const;

    const std::vector<engine::Key>& Keys(FighterCommand command) const {
        return keys_[Index(command)];
    }
    void SetKeys(FighterCommand command, std::vector<engine::Key> keys) {
        keys_[Index(command)] = std::move(keys);
    }
    CommandState Read(const engine::Input& input, FighterCommand command) const;

private:
    // The lists a JSON object names, by command; none for a command it leaves out.
    using NamedKeys = std::array<std::optional<std::vector<engine::Key>>, kCommands>;
    static base::Result<NamedKeys> ParseNamed(std::string_view text);
    static size_t Index(FighterCommand command) { return static_cast<size_t>(command); }
    std::array<std::vector<engine::Key>, kCommands> keys_;
};

// SDL's key names ("A", "Space", "Left", "Right Shift"); none for a name not listed.
std::optional<engine::Key> KeyFromName(std::string_view name);
std::string_view KeyName(engine::Key key);
