/*
 * Counts and cuts UTF-8 text by code points, recognising the bytes that continue one by their top
 * two bits, 10.
 */
#include "server/text_limits.h"

namespace server {
namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        count += IsContinuation(c) ? 0 : 1;
    }
    return count;
}

std::string CutToCharacters(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes do not advance seen, so the cut falls just before a new code point.
        // For "aéb" (4 bytes) and a limit of 2, 'b' at index 3 finds seen at 2, and the first 3
        // bytes are returned. Shorter text comes back whole.
        if (!IsContinuation(text[i]) && seen++ == characters) {
            return std::string(text.substr(0, i));
        }
    }
    return std::string(text);
}

}  // namespace server
