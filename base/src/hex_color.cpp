/*
 * Checks the length and the leading '#', then turns each pair of hex digits into one channel.
 */
#include "base/hex_color.h"

namespace base {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::array<float, 4>> ParseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::array<float, 4> channels = {1, 1, 1, 1};
    // The length is odd, so text[i + 1] stays inside it; "80" gives 8 * 16 + 0 = 128, about 0.502.
    for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[k] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return channels;
}

}  // namespace base
