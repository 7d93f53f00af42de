/*
 * Parses a text script of timed input into a list of commands. Each line holds a frame number, a
 * verb and its arguments; blank lines and lines starting with # are skipped. ParseInputScript cuts
 * words off the line with NextWord, looks the verb up in kVerbs and leaves the rest to
 * ReadArguments. The first problem ends parsing with its line number and no commands, so a caller
 * never gets half a script. The name lookups at the end translate SDL's names into engine values
 * and refuse what the engine does not have.
 */
#include "engine/input_script.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "key_map.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The next word, and what follows it without its leading blanks.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    // When neither blank is found both searches give npos, and substr then takes the whole rest.
    // From "tap 5 6" this cuts "tap" and leaves "5 6".
    size_t end = std::min(rest.find(' '), rest.find('\t'));
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
    return word;
}

template <class T>
std::optional<T> Number(std::string_view word) {
    T value{};
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must fill the whole word: "12x" fails because parsing stops early, and an empty
    // word fails outright.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars also accepts "inf" and "nan", which would slip through range checks such as
        // those of pad-axis.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

struct Verb {
    const char* name;
    ScriptAction action;
};
// Verbs match exactly, including case.
constexpr Verb kVerbs[] = {
    {"down", ScriptAction::KeyDown},     {"up", ScriptAction::KeyUp},
    {"tap", ScriptAction::Tap},          {"click", ScriptAction::Click},
    {"wait", ScriptAction::Wait},        {"type", ScriptAction::Type},
    {"pad-down", ScriptAction::PadDown}, {"pad-up", ScriptAction::PadUp},
    {"pad-axis", ScriptAction::PadAxis}, {"screenshot", ScriptAction::Screenshot},
    {"quit", ScriptAction::Quit},
};

// Fills the command from the words after its verb; an error message when they do not fit.
std::optional<std::string> ReadArguments(ScriptCommand& c, std::string_view rest,
                                         std::string_view raw) {
    switch (c.action) {
        case ScriptAction::KeyDown:
        case ScriptAction::KeyUp: {
            // The whole rest is the name, not just one word, so SDL names with a blank such as
            // "Left Shift" work.
            auto key = KeyFromName(rest);
            if (!key) return "unknown key \"" + std::string(rest) + "\"";
            c.key = *key;
            return std::nullopt;
        }
        case ScriptAction::PadDown:
        case ScriptAction::PadUp: {
            auto button = GamepadButtonFromName(rest);
            if (!button) return "unknown gamepad button \"" + std::string(rest) + "\"";
            c.button = *button;
            return std::nullopt;
        }
        case ScriptAction::PadAxis: {
            std::string_view name = NextWord(rest);
            auto axis = GamepadAxisFromName(name);
            if (!axis) return "unknown gamepad axis \"" + std::string(name) + "\"";
            auto value = Number<float>(rest);
            // NextWord has already taken the axis name off, so what is left must be one number and
            // nothing else.
            if (!value || *value < -1 || *value > 1) return "an axis takes a value from -1 to 1";
            c.axis = *axis;
            c.value = *value;
            return std::nullopt;
        }
        case ScriptAction::Tap: {
            // Each NextWord call shortens rest, so X must be read before Y, and anything still
            // left afterwards is an error.
            auto x = Number<float>(NextWord(rest));
            auto y = Number<float>(NextWord(rest));
            if (!x || !y || *x < 0 || *y < 0 || !rest.empty()) {
                return "tap takes two pixel positions, X and Y";
            }
            c.point = {*x, *y};
            return std::nullopt;
        }
        case ScriptAction::Click:
        case ScriptAction::Wait:
        case ScriptAction::Screenshot:
            if (rest.empty()) {
                if (c.action == ScriptAction::Screenshot) return "screenshot needs a file";
                return c.action == ScriptAction::Click ? "click needs a button name"
                                                       : "wait needs a button name";
            }
            // The remaining words are kept together, so a button name or file name may contain
            // blanks.
            c.text = rest;
            return std::nullopt;
        case ScriptAction::Type:
            // Everything after one blank, spaces included.
            if (raw.empty()) return "type needs a text";
            // Uses raw, not rest, because rest has lost its leading and trailing blanks.
            c.text = raw;
            return std::nullopt;
        case ScriptAction::Quit:
            if (!rest.empty()) return "quit takes nothing after it";
            return std::nullopt;
    }
    return "unknown command";
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    SDL_Scancode scancode = SDL_GetScancodeFromName(std::string(name).c_str());
    // Two steps can fail: SDL may not know the name, or the engine may have no key for the
    // scancode. Both give an empty result.
    if (scancode == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    Key key = KeyFromScancode(scancode);
    if (key == Key::Unknown) return std::nullopt;
    return key;
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    int b = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
    // SDL answers -1 for a name it does not know, and it may know buttons beyond the engine's
    // range. The cast relies on both enums numbering their buttons alike.
    if (b < 0 || b >= static_cast<int>(GamepadButton::Count)) return std::nullopt;
    return static_cast<GamepadButton>(b);
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    int a = SDL_GameControllerGetAxisFromString(std::string(name).c_str());
    // Same check as for buttons: -1 is an unknown name, and the cast needs matching axis numbers.
    if (a < 0 || a >= static_cast<int>(GamepadAxis::Count)) return std::nullopt;
    return static_cast<GamepadAxis>(a);
}

ParsedInputScript ParseInputScript(std::string_view text) {
    ParsedInputScript parsed;
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        // A last line without a newline ends at the end of the text; start then moves past the
        // size and the loop stops.
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // rest, and the words cut from it, stay views into line, which the offset computed for
        // typed text depends on.
        std::string_view rest = Trim(line);
        if (rest.empty() || rest.front() == '#') continue;

        auto fail = [&](std::string message) {
            // Commands read so far are dropped, so an error and a partial list never come
            // together.
            parsed.commands.clear();
            parsed.error = ScriptError{lineNumber, std::move(message)};
            return parsed;
        };
        ScriptCommand c;
        c.line = lineNumber;
        std::string_view frameWord = NextWord(rest);
        auto frame = Number<int64_t>(frameWord);
        // Frames count from 1, so 0, negative numbers and words that are not whole numbers are
        // refused.
        if (!frame || *frame < 1) {
            return fail("a line starts with its frame, a whole number from 1, not \"" +
                        std::string(frameWord) + "\"");
        }
        c.frame = *frame;
        std::string_view verb = NextWord(rest);
        auto known = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                  [&](const Verb& v) { return verb == v.name; });
        if (known == std::end(kVerbs)) return fail("unknown command \"" + std::string(verb) + "\"");
        c.action = known->action;
        // Typed text is the line after the verb and one blank, as written.
        size_t textStart = static_cast<size_t>(verb.data() + verb.size() - line.data()) + 1;
        std::string_view raw = textStart < line.size() ? line.substr(textStart) : "";
        if (auto problem = ReadArguments(c, rest, raw)) return fail(*problem);
        parsed.commands.push_back(std::move(c));
    }
    // Lines need not be written in frame order. The stable sort keeps commands of the same frame
    // in file order, so a "down" written before an "up" still comes first.
    std::stable_sort(
        parsed.commands.begin(), parsed.commands.end(),
        [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    return parsed;
}

ParsedInputScript ReadInputScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ParsedInputScript parsed;
        parsed.error = ScriptError{0, "cannot read " + file.string()};
        return parsed;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseInputScript(text.str());
}

}  // namespace engine
