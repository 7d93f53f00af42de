// Attribute upgrade tracks: one per attribute type, a price per level, a bonus per level.
#pragma once

#include <string>
#include <vector>

#include "client/frame/easy_int.h"
#include "client/records/global_purchase_data.h"
#include "client/records/race_enums.h"

struct UpgradeInternal {
    EasyTool::EasyInt levelRequired;
    GlobalPurchaseData purchaseSettings;
};

struct Upgrade {
    const std::string& Description() const { return Name; }
    size_t Max() const { return Data.size(); }

    std::string Name;
    std::string Key;  // prefix of the storage key: Key + character id
    AttributeType Type = AttributeType::Power;
    std::string icon;
    std::vector<UpgradeInternal> Data;
    float factor = 0;
};

// The bought level of one track.
class UpgradeData {
public:
    UpgradeData() = default;
    UpgradeData(AttributeType type, int value) : Type(type), Value(value) {}
    void OverrideValue(int level) { Value = level; }

    AttributeType Type = AttributeType::Power;
    int Value = 0;
};
