/*
 * Maps fighter commands to lists of keys and gamepad inputs, converts those lists to and from JSON
 * by name, and reads a command's state from the current input. Parsing yields an optional list per
 * command, which is then laid over existing bindings, so commands the JSON leaves out keep what
 * they had. Explicit JSON reports its errors to the caller, while a stored preference that fails
 * is logged and skipped. Reading merges every input bound to a command into one pressed and
 * released pair, with the caller keeping the stick state between calls.
 */
#include "client/records/key_bindings.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/preference_store.h"

namespace {

using engine::Key;

struct KeyEntry {
    Key key;
    std::string_view name;
};

// These names are what the JSON holds, so changing one makes bindings saved under the old name
// fail to parse.
constexpr KeyEntry kKeyNames[] = {
    {Key::A, "A"},
    {Key::B, "B"},
    {Key::C, "C"},
    {Key::D, "D"},
    {Key::E, "E"},
    {Key::F, "F"},
    {Key::G, "G"},
    {Key::H, "H"},
    {Key::I, "I"},
    {Key::J, "J"},
    {Key::K, "K"},
    {Key::L, "L"},
    {Key::M, "M"},
    {Key::N, "N"},
    {Key::O, "O"},
    {Key::P, "P"},
    {Key::Q, "Q"},
    {Key::R, "R"},
    {Key::S, "S"},
    {Key::T, "T"},
    {Key::U, "U"},
    {Key::V, "V"},
    {Key::W, "W"},
    {Key::X, "X"},
    {Key::Y, "Y"},
    {Key::Z, "Z"},
    {Key::Num0, "0"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::Num5, "5"},
    {Key::Num6, "6"},
    {Key::Num7, "7"},
    {Key::Num8, "8"},
    {Key::Num9, "9"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Space, "Space"},
    {Key::Return, "Return"},
    {Key::Escape, "Escape"},
    {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::Delete, "Delete"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::LeftShift, "Left Shift"},
    {Key::RightShift, "Right Shift"},
    {Key::LeftControl, "Left Ctrl"},
    {Key::RightControl, "Right Ctrl"},
    {Key::LeftAlt, "Left Alt"},
    {Key::RightAlt, "Right Alt"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
};

// A name's index is cast straight to the engine's enum value, so the order here must follow the
// enum: "x" at index 2 becomes button value 2.
constexpr std::string_view kButtonNames[] = {"a",
                                             "b",
                                             "x",
                                             "y",
                                             "back",
                                             "guide",
                                             "start",
                                             "leftstick",
                                             "rightstick",
                                             "leftshoulder",
                                             "rightshoulder",
                                             "dpup",
                                             "dpdown",
                                             "dpleft",
                                             "dpright"};
constexpr std::string_view kAxisNames[] = {"leftx",  "lefty",       "rightx",
                                           "righty", "lefttrigger", "righttrigger"};
// These checks catch a changed count, but not a changed order.
static_assert(std::size(kButtonNames) == static_cast<size_t>(engine::GamepadButton::Count));
static_assert(std::size(kAxisNames) == static_cast<size_t>(engine::GamepadAxis::Count));

template <class Input>
using Lookup = std::optional<Input> (*)(std::string_view);

// An absent optional means the command was not mentioned; an empty vector means it was mentioned
// with no inputs. Overlay depends on the difference.
template <class Input>
using Named = std::array<std::optional<std::vector<Input>>, KeyBindings::kCommands>;

// The lists a JSON object names, by command; none for a command it leaves out.
template <class Input>
base::Result<Named<Input>> ParseNamed(std::string_view text, Lookup<Input> lookup) {
    // With exceptions switched off, malformed text gives a discarded value, which the next line
    // turns into an error.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return base::Error{"not a JSON object"};
    Named<Input> named;
    for (const auto& [command, list] : json.items()) {
        auto which = EnumFromName<FighterCommand>(command);
        // One bad command or name rejects the whole text, so bindings are never partly applied.
        if (!which) return base::Error{"unknown command \"" + command + "\""};
        auto fail = [&](const std::string& why) {
            return base::Error{std::string(command).append(": ").append(why)};
        };
        if (!list.is_array()) return fail("not an array of names");
        std::vector<Input> inputs;
        for (const nlohmann::json& name : list) {
            if (!name.is_string()) return fail("a name is not a text");
            // The lookup sees a temporary string, so its result must not keep a view into the
            // name.
            auto input = lookup(name.get<std::string>());
            if (!input) return fail("unknown name \"" + name.get<std::string>() + "\"");
            inputs.push_back(*input);
        }
        // An empty array is stored too, which lets the JSON unbind a command.
        named[static_cast<size_t>(*which)] = std::move(inputs);
    }
    return named;
}

template <class Input, class NameOf>
std::string ListsJson(const std::array<std::vector<Input>, KeyBindings::kCommands>& lists,
                      NameOf nameOf) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Every listed command is written, even with an empty array, so parsing this output back
    // replaces all of those lists instead of leaving some at their defaults.
    for (const auto& entry : EnumNames<FighterCommand>::entries) {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        for (const Input& input : lists[static_cast<size_t>(entry.value)]) {
            names.push_back(nameOf(input));
        }
        json[std::string(entry.name)] = names;
    }
    return json.dump();
}

template <class Input>
void Overlay(std::array<std::vector<Input>, KeyBindings::kCommands>& lists, Named<Input>& named) {
    for (size_t i = 0; i < lists.size(); ++i) {
        // Only mentioned commands are replaced, and replaced entirely: a new list does not add to
        // the old one. The lists are moved out, so `named` is spent afterwards.
        if (named[i]) lists[i] = std::move(*named[i]);
    }
}

// The stored choice of one kind over `lists`; a choice that does not read is logged.
template <class Input>
void OverlayPreference(std::array<std::vector<Input>, KeyBindings::kCommands>& lists,
                       engine::PreferenceStore& plain, const char* key, Lookup<Input> lookup) {
    // No stored choice is the ordinary case and is not logged.
    if (!plain.HasKey(key)) return;
    auto named = ParseNamed<Input>(plain.GetString(key), lookup);
    if (!named) {
        spdlog::warn("{} ignored, defaults kept: {}", key, named.Reason());
        return;
    }
    Overlay(lists, *named);
}

}  // namespace

// The match is exact and case-sensitive: "Left Shift" is found, "left shift" is not.
std::optional<Key> KeyFromName(std::string_view name) {
    for (const KeyEntry& entry : kKeyNames) {
        if (entry.name == name) return entry.key;
    }
    return std::nullopt;
}

// Gives an empty view for a key the table does not list.
std::string_view KeyName(Key key) {
    for (const KeyEntry& entry : kKeyNames) {
        if (entry.key == key) return entry.name;
    }
    return {};
}

// A leading sign decides which table is searched: "+leftx" is axis 0 pushed the positive way,
// while a bare "leftx" is looked up among the buttons and fails.
std::optional<PadInput> PadInputFromName(std::string_view name) {
    PadInput input;
    if (!name.empty() && (name.front() == '+' || name.front() == '-')) {
        input.kind = name.front() == '+' ? PadInput::Kind::AxisPlus : PadInput::Kind::AxisMinus;
        name.remove_prefix(1);
        for (size_t i = 0; i < std::size(kAxisNames); ++i) {
            if (kAxisNames[i] != name) continue;
            input.axis = static_cast<engine::GamepadAxis>(i);
            return input;
        }
        // A signed name never falls through to the buttons, so "+a" is unknown.
        return std::nullopt;
    }
    for (size_t i = 0; i < std::size(kButtonNames); ++i) {
        if (kButtonNames[i] != name) continue;
        input.button = static_cast<engine::GamepadButton>(i);
        // The kind is not set on this path, so it relies on a default-constructed PadInput being a
        // button.
        return input;
    }
    return std::nullopt;
}

// Writes the form PadInputFromName reads, with the sign carrying the axis direction.
std::string PadInputName(const PadInput& input) {
    if (input.kind == PadInput::Kind::Button) {
        return std::string(kButtonNames[static_cast<size_t>(input.button)]);
    }
    return (input.kind == PadInput::Kind::AxisPlus ? "+" : "-") +
           std::string(kAxisNames[static_cast<size_t>(input.axis)]);
}

bool PadInput::Held(const engine::Input& input) const {
    switch (kind) {
        case Kind::Button:
            return input.GetButton(button);
        case Kind::AxisPlus:
            // The comparison is strict: an axis resting exactly on the threshold is not held.
            return input.GetAxis(axis) > kAxisThreshold;
        case Kind::AxisMinus:
            return input.GetAxis(axis) < -kAxisThreshold;
    }
    return false;
}

// The "keys: " or "pad: " prefix tells the caller which of the two texts failed. Both are parsed
// before any binding is built.
base::Result<KeyBindings> KeyBindings::FromJson(std::string_view keys, std::string_view pad) {
    auto namedKeys = ParseNamed<Key>(keys, &KeyFromName);
    if (!namedKeys) return base::Error{"keys: " + namedKeys.Reason()};
    auto namedPad = ParseNamed<PadInput>(pad, &PadInputFromName);
    if (!namedPad) return base::Error{"pad: " + namedPad.Reason()};
    KeyBindings bindings;
    Overlay(bindings.keys_, *namedKeys);
    Overlay(bindings.pad_, *namedPad);
    return bindings;
}

std::string KeyBindings::KeysJson() const {
    return ListsJson(keys_, [](Key key) { return KeyName(key); });
}

std::string KeyBindings::PadJson() const {
    return ListsJson(pad_, [](const PadInput& input) { return PadInputName(input); });
}

// Works on a copy, leaving these bindings as they were. Keys and pad are overlaid separately, so
// an unreadable choice for one does not stop the other.
KeyBindings KeyBindings::WithPreferences(engine::PreferenceStore& plain) const {
    KeyBindings merged = *this;
    OverlayPreference<Key>(merged.keys_, plain, kKeysPreference, &KeyFromName);
    OverlayPreference<PadInput>(merged.pad_, plain, kPadPreference, &PadInputFromName);
    return merged;
}

// `axesHeld` carries the stick state from one call to the next, so each command needs its own
// flag, and a second read in the same frame would miss the edge.
CommandState KeyBindings::Read(const engine::Input& input, FighterCommand command,
                               bool& axesHeld) const {
    CommandState state;
    bool held = false;
    bool wentUp = false;
    for (Key key : Keys(command)) {
        // Any bound input going down counts as a press, even while another one is still held.
        state.pressed = state.pressed || input.GetKeyDown(key);
        wentUp = wentUp || input.GetKeyUp(key);
        held = held || input.GetKey(key);
    }
    bool axes = false;
    for (const PadInput& pad : Pad(command)) {
        if (pad.kind == PadInput::Kind::Button) {
            state.pressed = state.pressed || input.GetButtonDown(pad.button);
            wentUp = wentUp || input.GetButtonUp(pad.button);
            held = held || input.GetButton(pad.button);
        } else {
            // Axes report only a position, not edges, so their edges are derived below from the
            // previous call.
            axes = axes || pad.Held(input);
        }
    }
    // With an axis past the threshold for two calls, the first sees axes true and axesHeld false
    // and reports a press; the second reports none.
    state.pressed = state.pressed || (axes && !axesHeld);
    wentUp = wentUp || (!axes && axesHeld);
    // Must come after both edge tests, which need the previous value.
    axesHeld = axes;
    // Release waits for the last input: with two keys held, letting go of one leaves `held` true,
    // and only letting go of the other reports it.
    state.released = wentUp && !held && !axes;
    return state;
}
