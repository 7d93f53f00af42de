/*
 * Keeps a number in a holder that can tell whether it is still authentic, and answers with a
 * fallback when it is not. Setting, increasing and decreasing all go through the holder's Set; an
 * increase or decrease is silently dropped when the number being changed fails the check. Fix
 * records the fallback that GetValue may return later, and the JSON form is the bare number.
 */
#include "client/frame/easy_int.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <nlohmann/json.hpp>

namespace EasyTool {
namespace {

// Balances wrap like the 32-bit numbers they are instead of invoking undefined behaviour.
int32_t WrappingAdd(int32_t a, int32_t b) {
    // Unsigned arithmetic is defined on overflow: 2147483647 + 1 comes back as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrappingSubtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

int32_t EasyInt::GetValue() const {
    int32_t held = value.Get();
    // Zero passes without asking the holder, as it does in IsAuthenticValue.
    if (held == 0) return 0;
    return value.IsAuthentic() ? held : fallback_;
}

bool EasyInt::IsAuthenticValue() const {
    return value.Get() == 0 || value.IsAuthentic();
}

void EasyInt::SetValue(int32_t newValue) {
    value.Set(newValue);
}

void EasyInt::SetValue(const EasyInt& other) {
    if (!IsAuthenticValue() || !other.IsAuthenticValue()) return;
    value.Set(other.GetValue());
}

void EasyInt::IncreaseValue(const EasyInt& other) {
    if (!IsAuthenticValue() || !other.IsAuthenticValue()) return;
    value.Set(WrappingAdd(value.Get(), other.GetValue()));
}

void EasyInt::IncreaseValue(std::string_view text) {
    if (!IsAuthenticValue()) return;
    int32_t amount = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // The whole text must be used up: "-5" is taken, while "", "12a" and "+5" are refused and
    // leave the number unchanged.
    if (error != std::errc() || end != text.data() + text.size()) {
        spdlog::error("not a whole number: \"{}\"", text);
        return;
    }
    value.Set(WrappingAdd(value.Get(), amount));
}

void EasyInt::DecreaseValue(const EasyInt& other) {
    if (!IsAuthenticValue()) return;
    value.Set(WrappingSubtract(value.Get(), other.GetValue()));
}

void EasyInt::Fix() {
    Compile();
    fallback_ = value.Get();
}

void EasyInt::Compile() {
    value.Set(value.Get());
}

void from_json(const nlohmann::json& json, EasyInt& easyInt) {
    // Takes both {"value": 5} and a bare 5; a missing key or a wrong type throws.
    const nlohmann::json& number = json.is_object() ? json.at("value") : json;
    easyInt.SetValue(number.get<int32_t>());
}

void to_json(nlohmann::json& json, const EasyInt& easyInt) {
    json = easyInt.GetValue();
}

}  // namespace EasyTool
