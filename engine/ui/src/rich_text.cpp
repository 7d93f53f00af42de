#include "engine/rich_text.h"

#include <cctype>

namespace engine {
namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view v) {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        int hi = Hex(v[i]), lo = Hex(v[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The colour names markup written for other engines uses, in lower case.
std::optional<Color> NamedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        const char* hex;
    };
    static constexpr Named kNames[] = {
        {"aqua", "#00FFFF"},      {"black", "#000000"},  {"blue", "#0000FF"},
        {"brown", "#A52A2A"},     {"cyan", "#00FFFF"},   {"darkblue", "#0000A0"},
        {"fuchsia", "#FF00FF"},   {"green", "#008000"},  {"grey", "#808080"},
        {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},   {"magenta", "#FF00FF"},
        {"maroon", "#800000"},    {"navy", "#000080"},   {"olive", "#808000"},
        {"orange", "#FFA500"},    {"purple", "#800080"}, {"red", "#FF0000"},
        {"silver", "#C0C0C0"},    {"teal", "#008080"},   {"white", "#FFFFFF"},
        {"yellow", "#FFFF00"},
    };
    for (const Named& named : kNames)
        if (named.name == name) return ParseHexColor(named.hex);
    return std::nullopt;
}

std::optional<Color> ParseColorValue(std::string_view value) {
    return value.starts_with('#') ? ParseHexColor(value) : NamedColor(value);
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        std::optional<Color> color;
        if (!stack.empty()) color = stack.back();
        if (!runs.empty() && runs.back().color == color) {
            runs.back().text += current;
        } else {
            runs.push_back({current, color});
        }
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.starts_with("color=")) {
                    std::string_view value = tag.substr(6);
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    if (auto c = ParseColorValue(value)) {
                        flush();
                        stack.push_back(*c);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color" && !stack.empty()) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    for (const TextRun& run : ParseRichText(text))
        plain += run.text;
    return plain;
}

}  // namespace engine
