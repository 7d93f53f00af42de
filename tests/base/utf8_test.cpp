// UTF-8 validation and cuts: what a nickname or chat limit sees at byte and code-point edges.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/utf8.h"

namespace {

using namespace std::string_view_literals;

TEST(Utf8Test, ValidationAcceptsWellFormedTextOnly) {
    struct Case {
        // The sv literals carry their length, so "a\0b" is tested as three bytes; a plain C string
        // would end at the NUL.
        std::string_view text;
        bool valid;
        const char* what;
    };
    const Case cases[] = {
        {""sv, true, "empty"},
        {"Ana_07"sv, true, "ASCII"},
        {"h\xC3\xA9llo"sv, true, "two-byte"},
        {"\xE6\x97\xA5\xE6\x9C\xAC"sv, true, "three-byte"},
        {"\xF0\x9F\x98\x80"sv, true, "four-byte"},
        {"\xED\x9F\xBF"sv, true, "U+D7FF, just below the surrogates"},
        {"\xEE\x80\x80"sv, true, "U+E000, just above the surrogates"},
        {"\xF4\x8F\xBF\xBF"sv, true, "U+10FFFF, the last code point"},
        {"a\0b"sv, true, "a NUL is a code point"},
        {"\x80"sv, false, "stray continuation byte"},
        {"\xC3"sv, false, "two-byte sequence cut short"},
        {"\xE6\x97"sv, false, "three-byte sequence cut short"},
        {"\xF0\x9F\x98"sv, false, "four-byte sequence cut short"},
        {"\xC3("sv, false, "lead byte followed by ASCII"},
        {"\xC0\xAF"sv, false, "overlong '/' in two bytes"},
        {"\xC1\xBF"sv, false, "overlong U+007F"},
        {"\xE0\x80\xAF"sv, false, "overlong '/' in three bytes"},
        {"\xF0\x80\x80\xAF"sv, false, "overlong '/' in four bytes"},
        {"\xED\xA0\x80"sv, false, "surrogate U+D800"},
        {"\xED\xBF\xBF"sv, false, "surrogate U+DFFF"},
        {"\xF4\x90\x80\x80"sv, false, "U+110000, past the last code point"},
        {"\xF8\x88\x80\x80\x80"sv, false, "five-byte form"},
        {"\xFF"sv, false, "byte that never occurs"},
    };
    for (const Case& c : cases) {
        // The label is printed in place of the text, whose bytes may not be printable.
        EXPECT_EQ(base::IsValidUtf8(c.text), c.valid) << c.what;
    }
}

TEST(Utf8Test, CountsCodePointsNotBytes) {
    EXPECT_EQ(base::CountCodePoints(""), 0u);
    // Six bytes make five code points here, as C3 A9 is one character of two bytes.
    EXPECT_EQ(base::CountCodePoints("h\xC3\xA9llo"), 5u);
    EXPECT_EQ(base::CountCodePoints("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"), 3u);
    // The literal is in two parts because a hex escape takes in all hex digits that follow it:
    // "\x80a" would be read as one escape.
    EXPECT_EQ(base::CountCodePoints("\xF0\x9F\x98\x80"
                                    "a"),
              2u);
    // Invalid text never counts more code points than bytes, and stray continuations none.
    EXPECT_EQ(base::CountCodePoints("\x80\x80"), 0u);
    // A lead byte without its continuation still counts as one, which stays within the limit of
    // one per byte.
    EXPECT_EQ(base::CountCodePoints("\xC3"), 1u);
}

TEST(Utf8Test, TruncatesToCodePointsWithoutSplittingOne) {
    struct Case {
        std::string_view text;
        std::size_t count;
        std::string_view expected;
    };
    // A count of 2 keeps three bytes of the first text, since its second code point takes two. A
    // count past the end gives the whole text back.
    const Case cases[] = {
        {"h\xC3\xA9llo", 2, "h\xC3\xA9"},
        {"h\xC3\xA9llo", 1, "h"},
        {"ab", 5, "ab"},
        {"ab", 2, "ab"},
        {"ab", 0, ""},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 1, "\xE6\x97\xA5"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::TruncateToCodePoints(c.text, c.count), c.expected)
            << c.text << " to " << c.count;
    }
}

TEST(Utf8Test, TruncatesToBytesAtACodePointBoundary) {
    struct Case {
        std::string_view text;
        std::size_t maxBytes;
        std::string_view expected;
    };
    // A limit of 2 falls between C3 and A9, so the cut moves back to one byte, while a limit of 3
    // takes the character whole. Three bytes of a four-byte character leave nothing.
    const Case cases[] = {
        {"h\xC3\xA9llo", 2, "h"},
        {"h\xC3\xA9llo", 3, "h\xC3\xA9"},
        {"\xF0\x9F\x98\x80", 3, ""},
        {"\xF0\x9F\x98\x80", 4, "\xF0\x9F\x98\x80"},
        {"abc", 10, "abc"},
        {"abc", 0, ""},
        // A run of stray continuation bytes is not one code point: the cut stays where it was.
        {"\x80\x80\x80\x80\x80\x80", 5, "\x80\x80\x80\x80\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::TruncateToBytes(c.text, c.maxBytes), c.expected)
            << c.text << " to " << c.maxBytes << " bytes";
    }
}

TEST(Utf8Test, EveryByteCutOfValidTextIsValidAndAsLongAsPossible) {
    // Characters of one, two, three and four bytes, then one and two again: 13 bytes, so the
    // limits below fall at every position inside a sequence.
    const std::string_view text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80z\xC3\xA9";
    // The limit runs from 0 to 14, one past the size, to cover a limit that is larger than the
    // text.
    for (std::size_t limit = 0; limit <= text.size() + 1; ++limit) {
        const std::string_view cut = base::TruncateToBytes(text, limit);
        EXPECT_TRUE(base::IsValidUtf8(cut)) << "limit " << limit;
        EXPECT_LE(cut.size(), limit);
        // Once the whole text fits there is no next code point to try, so the check for the
        // longest cut is left out.
        if (cut.size() < text.size()) {
            // The next code point would not have fitted.
            const std::string_view longer =
                base::TruncateToCodePoints(text, base::CountCodePoints(cut) + 1);
            // With limit 5 the cut is 3 bytes long, and one code point more makes 6, which is over
            // the limit. A cut that gave up too early would fail here.
            EXPECT_GT(longer.size(), limit) << "limit " << limit;
        }
    }
}

TEST(Utf8Test, DropsTheWholeLastCodePoint) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    // Continuation bytes go together with their lead byte: "ab" loses one byte, "a" with E6 97 A5
    // loses three, and empty text stays empty.
    const Case cases[] = {
        {"", ""},
        {"ab", "a"},
        {"h\xC3\xA9", "h"},
        {"\xF0\x9F\x98\x80", ""},
        {"a\xE6\x97\xA5", "a"},
        // Stray bytes go one at a time.
        {"\x80\x80\x80\x80\x80", "\x80\x80\x80\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::DropLastCodePoint(c.text), c.expected) << c.text;
    }
}

}  // namespace
