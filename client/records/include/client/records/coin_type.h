// The four in-game currencies; there is no currency 0.
#pragma once

#include "client/frame/enum_names.h"

enum class CoinType { Yellow = 1, Red = 2, Blue = 3, Green = 4 };

template <>
struct EnumNames<CoinType> {
    static constexpr std::array<EnumEntry<CoinType>, 4> entries{{
        {CoinType::Yellow, "Yellow"},
        {CoinType::Red, "Red"},
        {CoinType::Blue, "Blue"},
        {CoinType::Green, "Green"},
    }};
};
