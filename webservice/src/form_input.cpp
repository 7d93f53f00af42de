/*
 * Checks the fields of a request and turns them into text or numbers, or into a short reason for
 * refusing it. Text does the basic checks; the nickname and number readers start from its result
 * and add their own, so its failures pass through them unchanged. Nothing is trimmed or repaired:
 * a value is taken whole or refused.
 */
#include "form_input.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "base/utf8.h"

namespace webservice {

std::string GiftCodeKey(std::string code) {
    // The lambda takes unsigned char because toupper is undefined for negative char values; "ab-1"
    // becomes "AB-1".
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return code;
}

base::Result<std::string> FormInput::Text(const char* name) const {
    const auto found = fields_.find(name);
    if (found == fields_.end()) {
        return base::Error{std::string("missing field: ") + name};
    }
    const std::string& value = found->second;
    if (value.empty()) {
        return base::Error{std::string("empty field: ") + name};
    }
    if (value.size() > maxFieldBytes_) {
        return base::Error{std::string("field too long: ") + name};
    }
    // The byte is compared unsigned: as a signed char, the bytes of a non-ASCII letter would be
    // negative and count as control characters.
    const bool control = std::any_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    if (control || !base::IsValidUtf8(value)) {
        return base::Error{std::string("bad text: ") + name};
    }
    return value;
}

base::Result<std::string> FormInput::Nickname(const char* name, int maxLetters) const {
    auto text = Text(name);
    if (!text) {
        return text;
    }
    // Counted in code points, so a two-byte letter uses up one of maxLetters; Text has already
    // bounded the bytes.
    if (base::CountCodePoints(*text) > static_cast<std::size_t>(maxLetters)) {
        return base::Error{std::string("field too long: ") + name};
    }
    if (std::all_of(text->begin(), text->end(), [](char c) { return c == ' '; })) {
        return base::Error{std::string("empty field: ") + name};
    }
    return text;
}

namespace {

template <class T>
base::Result<T> ParseDecimal(const base::Result<std::string>& text, const char* name, T minimum,
                             T maximum) {
    if (!text) {
        return text.Failure();
    }
    const std::string& digits = *text;
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        return base::Error{std::string("out of range: ") + name};
    }
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 and is caught
    // by the end check. A leading space or plus sign is an error.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return base::Error{std::string("not a number: ") + name};
    }
    if (value < minimum || value > maximum) {
        return base::Error{std::string("out of range: ") + name};
    }
    return value;
}

}  // namespace

base::Result<std::int32_t> FormInput::Int32(const char* name) const {
    return ParseDecimal<std::int32_t>(Text(name), name, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max());
}

base::Result<std::int64_t> FormInput::Count(const char* name, std::int64_t maximum) const {
    return ParseDecimal<std::int64_t>(Text(name), name, 0, maximum);
}

}  // namespace webservice
