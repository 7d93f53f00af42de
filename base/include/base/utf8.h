// UTF-8 text: validation, code-point counts and cuts that never split a code point. Names,
// chat lines and typed text are limited in code points, the same way in every program.
#pragma once

#include <cstddef>
#include <string_view>

namespace base {

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates,
// nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The code points of valid text. In text that is not valid, each byte that is not a
// continuation byte counts as one, so validate first where the exact count matters.
std::size_t CountCodePoints(std::string_view text);

// The longest prefix of at most `count` code points.
std::string_view TruncateToCodePoints(std::string_view text, std::size_t count);

// The longest prefix of at most `maxBytes` bytes that does not end inside a code point.
std::string_view TruncateToBytes(std::string_view text, std::size_t maxBytes);

// The text without its last code point (what a backspace leaves); empty stays empty.
std::string_view DropLastCodePoint(std::string_view text);

}  // namespace base
