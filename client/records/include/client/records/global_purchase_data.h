// The price record every purchasable thing carries.
#pragma once

#include <string>

#include "client/frame/easy_int.h"
#include "client/frame/enum_names.h"
#include "client/records/coin_type.h"

// Joins a way of buying with a coin price; a record left unset is not unlocked by default, has the
// Default kind and counts in Yellow coins.
enum class GlobalPurchaseType { Default = 0, IAP = 1, Advertising = 2 };

template <>
struct EnumNames<GlobalPurchaseType> {
    static constexpr std::array<EnumEntry<GlobalPurchaseType>, 3> entries{{
        {GlobalPurchaseType::Default, "Default"},
        {GlobalPurchaseType::IAP, "IAP"},
        {GlobalPurchaseType::Advertising, "Advertising"},
    }};
};

struct GlobalPurchaseData {
    bool defaultUnlocked = false;
    GlobalPurchaseType PurchaseType = GlobalPurchaseType::Default;
    std::string IAPKey;
    // CoinType has no member numbered 0, so a zeroed field would name no currency.
    CoinType Type = CoinType::Yellow;
    EasyTool::EasyInt Price;
};
