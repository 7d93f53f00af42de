// The protected whole number behind every balance, price, reward amount and experience
// total: masked in memory, with a check renewed after every change.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/protected.h"

namespace EasyTool {

class EasyInt {
public:
    EasyInt() : EasyInt(0) {}
    explicit EasyInt(int32_t value) : value(value) {}

    // The number, or the fallback value when the check fails. A held 0 reads as 0.
    int32_t GetValue() const;
    void SetValue(int32_t newValue);
    // The operations below change nothing when a check they rely on fails.
    void SetValue(const EasyInt& other);
    void IncreaseValue(const EasyInt& other);
    // Adds a decimal whole number; text that is not one is logged and ignored.
    void IncreaseValue(std::string_view text);
    void DecreaseValue(const EasyInt& other);
    // Renews the check and takes the current number as the fallback value.
    void Fix();
    void Compile();
    bool IsAuthenticValue() const;

    // The masked number as it lies in memory.
    engine::Protected<int32_t> value;

private:
    int32_t fallback_ = 0;
};

// Authored as a bare number or as {"value": number}.
void from_json(const nlohmann::json& json, EasyInt& easyInt);
void to_json(nlohmann::json& json, const EasyInt& easyInt);

}  // namespace EasyTool
