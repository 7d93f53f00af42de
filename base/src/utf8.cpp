/*
 * Works on raw bytes without allocating: the cuts return views into the caller's text, which must
 * outlive them. Validation decodes each sequence, while counting and cutting only tell
 * continuation bytes (10xxxxxx) from the rest.
 */
#include "base/utf8.h"

#include <cstdint>

namespace base {
namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A sequence is at most four bytes, so a cut backs up over at most three continuation bytes;
// more of them in a row are stray bytes of invalid text, not part of the code point.
constexpr std::size_t kMaxContinuationBytes = 3;

// Backs up from index to the lead byte of its sequence. If three steps find none, index itself is
// returned, so stray bytes are cut where they stand. The index must be below the text's size.
std::size_t StartOfCodePointAt(std::string_view text, std::size_t index) {
    std::size_t start = index;
    while (start > 0 && index - start < kMaxContinuationBytes && IsContinuation(text[start])) {
        --start;
    }
    return IsContinuation(text[start]) ? index : start;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t point = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            point = lead & 0x07;
        } else {
            return false;
        }
        // Since i < n, the subtraction cannot wrap; this check keeps the loop below from reading
        // past the end.
        if (extra > n - i - 1) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Indexed by extra: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
        if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

std::size_t CountCodePoints(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        if (!IsContinuation(c)) ++count;
    }
    return count;
}

std::string_view TruncateToCodePoints(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cuts where code point count + 1 begins, so the last kept one retains its continuation
        // bytes.
        if (!IsContinuation(text[i]) && seen++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

std::string_view TruncateToBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // The index is the first byte left out: cutting 61 E2 82 AC to 3 bytes backs up to 1 and keeps
    // only 61.
    return text.substr(0, StartOfCodePointAt(text, maxBytes));
}

std::string_view DropLastCodePoint(std::string_view text) {
    if (text.empty()) {
        return text;
    }
    return text.substr(0, StartOfCodePointAt(text, text.size() - 1));
}

}  // namespace base
