// Colour markup in texts: <color=#RRGGBB>, <color=#RRGGBBAA> or a lower-case colour name
// (black, white, red, ...) ... </color>, nesting, and an unclosed span running to the end;
// <lt> is a '<' that starts no tag. Anything else that looks like a tag is plain text.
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
// Markup that shows the text letter for letter, whatever tags it holds: every '<' as <lt>. For
// text from outside (a player's name or message) put into markup of our own.
std::string EscapeRichText(std::string_view text);

}  // namespace engine
