// Consumable items: beans that restore health, energy or soul points, and power-ups that
// add attributes and an outfit element for one life.
#pragma once

#include <string>
#include <vector>

#include "client/frame/enum_names.h"
#include "client/records/attributes.h"
#include "client/records/global_purchase_data.h"
#include "client/records/override_item.h"

// What an item changes on a fighter; the fighter implements it.
class IItemReceiver {
public:
    virtual ~IItemReceiver() = default;
    // Fractions of full life.
    virtual void IncreaseLife(float value) = 0;
    // The local player's energy and soul points.
    virtual void IncreaseEnergy(float value) = 0;
    virtual void IncreaseSoulPoints(float value) = 0;
    // Attribute additions and a rig element for the rest of this life.
    virtual void InsertOutfit(const OverrideItem& outfit,
                              const std::vector<AttributeProperty>& attributes) = 0;
};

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
    // Applies the item to a fighter.
    virtual void Configure(IItemReceiver& /*fighter*/) const {}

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
    void Configure(IItemReceiver& fighter) const override;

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
    void Configure(IItemReceiver& fighter) const override;

    OverrideItem outfitData;
    std::vector<AttributeProperty> data;
};

class AttributeInventoryItem : public BaseInventoryItem {};
