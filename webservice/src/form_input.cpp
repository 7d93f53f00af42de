#include "form_input.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "utf8.h"

namespace webservice {

std::string GiftCodeKey(std::string code) {
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return code;
}

Checked<std::string> FormInput::Text(const char* name) const {
    const auto found = fields_.find(name);
    if (found == fields_.end()) {
        return {std::nullopt, std::string("missing field: ") + name};
    }
    const std::string& value = found->second;
    if (value.empty()) {
        return {std::nullopt, std::string("empty field: ") + name};
    }
    if (value.size() > maxFieldBytes_) {
        return {std::nullopt, std::string("field too long: ") + name};
    }
    const bool control = std::any_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    if (control || !Utf8Letters(value)) {
        return {std::nullopt, std::string("bad text: ") + name};
    }
    return {value, {}};
}

Checked<std::string> FormInput::Nickname(const char* name, int maxLetters) const {
    auto text = Text(name);
    if (!text) {
        return text;
    }
    if (*Utf8Letters(*text) > static_cast<std::size_t>(maxLetters)) {
        return {std::nullopt, std::string("field too long: ") + name};
    }
    if (std::all_of(text->begin(), text->end(), [](char c) { return c == ' '; })) {
        return {std::nullopt, std::string("empty field: ") + name};
    }
    return text;
}

namespace {

template <class T>
Checked<T> ParseDecimal(const Checked<std::string>& text, const char* name, T minimum, T maximum) {
    if (!text) {
        return {std::nullopt, text.error};
    }
    const std::string& digits = *text;
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        return {std::nullopt, std::string("out of range: ") + name};
    }
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return {std::nullopt, std::string("not a number: ") + name};
    }
    if (value < minimum || value > maximum) {
        return {std::nullopt, std::string("out of range: ") + name};
    }
    return {value, {}};
}

}  // namespace

Checked<std::int32_t> FormInput::Int32(const char* name) const {
    return ParseDecimal<std::int32_t>(Text(name), name, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max());
}

Checked<std::int64_t> FormInput::Count(const char* name, std::int64_t maximum) const {
    return ParseDecimal<std::int64_t>(Text(name), name, 0, maximum);
}

}  // namespace webservice
