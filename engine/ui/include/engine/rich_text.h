// Colour markup in texts: <color=#RRGGBB>, <color=#RRGGBBAA> or a lower-case colour name
// (black, white, red, ...) ... </color>, nesting, and an unclosed span running to the end.
// Anything else that looks like a tag is plain text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

struct TextRun {
    std::string text;
    std::optional<Color> color;  // none: the label's own colour
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::vector<TextRun> ParseRichText(std::string_view text);
// The text without its colour tags.
std::string StripRichText(std::string_view text);

}  // namespace engine
