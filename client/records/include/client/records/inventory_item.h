// Consumable items: beans that restore health, energy or soul points, and power-ups that
// add attributes and an outfit element for one life. What an item does to a fighter is the
// fighter's code, which reads these records: records stand below the fighter.
#pragma once

#include <string>
#include <vector>

#include "client/frame/enum_names.h"
#include "client/records/attributes.h"
#include "client/records/global_purchase_data.h"
#include "client/records/override_item.h"

enum class InventoryItemType { None = 0, Bean = 1, PowerUP = 2 };

template <>
struct EnumNames<InventoryItemType> {
    static constexpr std::array<EnumEntry<InventoryItemType>, 3> entries{{
        {InventoryItemType::None, "None"},
        {InventoryItemType::Bean, "Bean"},
        {InventoryItemType::PowerUP, "PowerUP"},
    }};
};

class BaseInventoryItem {
public:
    virtual ~BaseInventoryItem() = default;

    const std::string& Description() const { return name; }
    const std::string& Icon() const { return icon; }
    const std::string& ItemDescription() const { return realDescription; }
    const std::string& Name() const { return name; }

    int id = 0;
    InventoryItemType type = InventoryItemType::None;
    std::string name;
    std::string realDescription;
    std::string icon;
    GlobalPurchaseData purchaseData;
};

// A bean.
class HealthInventoryItem : public BaseInventoryItem {
public:
    bool increaseLife = false;
    float lifeValue = 0;
    bool increaseMP = false;
    float mpValue = 0;
    bool increaseST = false;
    float stValue = 0;
    std::string gameplayIcon;
};

// A power-up.
class OutfitInventoryItem : public BaseInventoryItem {
public:
    OverrideItem outfitData;
    std::vector<AttributeProperty> data;
};

class AttributeInventoryItem : public BaseInventoryItem {};
