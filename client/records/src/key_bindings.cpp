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

// Reads one command's list.
base::Result<std::vector<Key>> ReadKeys(const nlohmann::json& list, std::string_view command) {
    auto fail = [&](const std::string& why) {
        return base::Error{std::string(command) + ": " + why};
    };
    if (!list.is_array()) return fail("not an array of key names");
    std::vector<Key> keys;
    for (const nlohmann::json& name : list) {
        if (!name.is_string()) return fail("a key name is not a text");
        auto key = KeyFromName(name.get<std::string>());
        if (!key) return fail("unknown key \"" + name.get<std::string>() + "\"");
        keys.push_back(*key);
    }
    return keys;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (const KeyEntry& entry : kKeyNames) {
        if (entry.name == name) return entry.key;
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    for (const KeyEntry& entry : kKeyNames) {
        if (entry.key == key) return entry.name;
    }
    return {};
}

base::Result<KeyBindings::NamedKeys> KeyBindings::ParseNamed(std::string_view text) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return base::Error{"not a JSON object"};
    NamedKeys named;
    for (const auto& [name, list] : json.items()) {
        auto command = EnumFromName<FighterCommand>(name);
        if (!command) return base::Error{"unknown command \"" + name + "\""};
        auto keys = ReadKeys(list, name);
        if (!keys) return keys.Failure();
        named[Index(*command)] = std::move(keys).Value();
    }
    return named;
}

base::Result<KeyBindings> KeyBindings::FromJson(std::string_view text) {
    auto named = ParseNamed(text);
    if (!named) return named.Failure();
    KeyBindings bindings;
    for (size_t i = 0; i < kCommands; ++i) {
        if ((*named)[i]) bindings.keys_[i] = std::move(*(*named)[i]);
    }
    return bindings;
}

std::string KeyBindings::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& entry : EnumNames<FighterCommand>::entries) {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        for (Key key : Keys(entry.value))
            names.push_back(KeyName(key));
        json[std::string(entry.name)] = names;
    }
    return json.dump();
}

KeyBindings KeyBindings::WithPreferences(engine::PreferenceStore& plain) const {
    KeyBindings merged = *this;
    if (!plain.HasKey(kPreferenceKey)) return merged;
    auto named = ParseNamed(plain.GetString(kPreferenceKey));
    if (!named) {
        spdlog::warn("{} ignored, defaults kept: {}", kPreferenceKey, named.Reason());
        return merged;
    }
    for (size_t i = 0; i < kCommands; ++i) {
        if ((*named)[i]) merged.keys_[i] = std::move(*(*named)[i]);
    }
    return merged;
}

CommandState KeyBindings::Read(const engine::Input& input, FighterCommand command) const {
    CommandState state;
    bool held = false;
    bool wentUp = false;
    for (Key key : Keys(command)) {
        state.pressed = state.pressed || input.GetKeyDown(key);
        wentUp = wentUp || input.GetKeyUp(key);
        held = held || input.GetKey(key);
    }
    state.released = wentUp && !held;
    return state;
}
