// Outfit items: per transformation level, the animated sprite layers that draw a part of
// the fighter and how each is coloured.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/records/color_database.h"
#include "client/records/global_purchase_data.h"
#include "client/records/item_enums.h"
#include "client/records/race_enums.h"
#include "engine/math.h"

struct CustomRectData {
    engine::Vec2 pos;
    engine::Vec2 sizeDelta;
};

// One drawn layer of a look.
struct ItemRendererProperty {
    std::string icon;  // sprite for interface drawing
    int relevance = 0;
    int layerIndex = 0;
    std::string animation;  // animator controller
    CustomRectData uiData;
    ColorType overrideType = ColorType::UserChoice;
};

// How an item is drawn in the HUD portrait.
struct ItemInterface {
    std::string icon;
    CustomRectData rect;
    ColorType OverrideType = ColorType::UserChoice;
};

// One look of an item.
struct ItemProperty {
    bool IgnoreAnimator = false;
    bool activeObject = true;
    ItemInterface gameplayUI;
    std::vector<ItemRendererProperty> rendererData;
    std::vector<int> overrideColorData;
};

class BaseItemProperty {
public:
    virtual ~BaseItemProperty() = default;
    // The look for a race and a transformation kind; none in the base.
    virtual const ItemProperty* GetProperty(Race, Transformation) const { return nullptr; }
    virtual const ItemProperty* GetProperty() const { return nullptr; }
};

class SingleItemProperty : public BaseItemProperty {
public:
    const ItemProperty* GetProperty(Race, Transformation) const override { return &data; }
    const ItemProperty* GetProperty() const override { return &data; }

    ItemProperty data;
};

struct ItemPropertyData {
    Transformation type = Transformation::None;
    ItemProperty property;
};

// One look per transformation kind; the race is not consulted.
class MultipleItemProperty : public BaseItemProperty {
public:
    using BaseItemProperty::GetProperty;
    const ItemProperty* GetProperty(Race, Transformation kind) const override {
        for (const ItemPropertyData& entry : data) {
            if (entry.type == kind) return &entry.property;
        }
        return nullptr;
    }

    std::vector<ItemPropertyData> data;
};

class IITemObject {
public:
    virtual ~IITemObject() = default;
    virtual int Id() const = 0;
    virtual ItemType Type() const = 0;
    virtual ItemLayer Layer() const = 0;
};

class ItemObject : public IITemObject {
public:
    int Id() const override { return id; }
    ItemType Type() const override { return type; }
    ItemLayer Layer() const override { return layer; }
    const std::string& Icon() const { return icon; }
    const std::string& Description() const { return description; }

    // The look at a level (level 0's past the end of the list) for a race and kind.
    const ItemProperty* GetItemProperty(int level, Race race, Transformation kind) const {
        if (data.empty()) return nullptr;
        size_t index = level >= 0 && static_cast<size_t>(level) < data.size() ? level : 0;
        return data[index]->GetProperty(race, kind);
    }

    int id = 0;
    std::string icon;
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    std::string description;
    GlobalPurchaseData purchaseData;
    std::vector<std::shared_ptr<const BaseItemProperty>> data;
    const ColorDatabase* colorPallete = nullptr;
    bool overrideOnTransformation = false;
};
