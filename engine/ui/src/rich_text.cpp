#include "engine/rich_text.h"

#include <cctype>

#include "base/hex_color.h"

namespace engine {
namespace {

constexpr std::string_view kLessThanTag = "lt";

// The colour names markup written for other engines uses, in lower case.
std::optional<std::array<float, 4>> NamedColor(std::string_view name) {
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
    for (const Named& named : kNames) {
        if (named.name == name) return base::ParseHexColor(named.hex);
    }
    return std::nullopt;
}

std::optional<std::array<float, 4>> ParseColorValue(std::string_view value) {
    return value.starts_with('#') ? base::ParseHexColor(value) : NamedColor(value);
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
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                        value = value.substr(1, value.size() - 2);
                    }
                    if (auto c = ParseColorValue(value)) {
                        flush();
                        stack.push_back({(*c)[0], (*c)[1], (*c)[2], (*c)[3]});
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color" && !stack.empty()) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                } else if (tag == kLessThanTag) {
                    current += '<';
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
    for (const TextRun& run : ParseRichText(text)) {
        plain += run.text;
    }
    return plain;
}

std::string EscapeRichText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '<') {
            escaped += '<';
            escaped += kLessThanTag;
            escaped += '>';
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace engine
