// Character counts of UTF-8 text (already checked valid by the decoder).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

std::size_t CharacterCount(std::string_view text);
// The first `characters` characters of text, never splitting one.
std::string CutToCharacters(std::string_view text, std::size_t characters);

}  // namespace server
