#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace webservice {

// The number of code points, or nullopt when the text is not valid UTF-8 (overlong forms,
// surrogates and points past U+10FFFF are not).
std::optional<std::size_t> Utf8Letters(std::string_view text);

}  // namespace webservice
