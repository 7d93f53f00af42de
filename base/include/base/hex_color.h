// "#RRGGBB" and "#RRGGBBAA" colour texts, as data files, palettes and rich-text tags write them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace base {

// Red, green, blue and alpha from 0 to 1; alpha is 1 when the text has none. Nothing when the
// text is not exactly one of the two forms.
std::optional<std::array<float, 4>> ParseHexColor(std::string_view text);

}  // namespace base
