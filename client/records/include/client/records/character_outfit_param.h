// One outfit record of a look: item type, layer, id and colour indexes. Saved, sent in
// the player announcement and authored per skin as {"Type","Layer","ItemId","ItemColor"}.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "client/records/item_enums.h"

class CharacterOutfitParam : public IItemType {
public:
    CharacterOutfitParam() = default;
    CharacterOutfitParam(ItemType type, ItemLayer layer, int id, std::vector<int> colors)
        : itemType(type), itemLayer(layer), itemId(id), itemColor(std::move(colors)) {}

    ItemType Type() const override { return itemType; }
    ItemLayer Layer() const override { return itemLayer; }
    int ItemId() const { return itemId; }
    const std::vector<int>& ItemColor() const { return itemColor; }

    ItemType itemType = ItemType::Hair;
    ItemLayer itemLayer = ItemLayer::Layer1;
    // Layer1: the DatabaseItem id of its section; Layer2: a position in the Layer1 item's
    // optionalData.
    int itemId = 0;
    std::vector<int> itemColor;

    friend bool operator==(const CharacterOutfitParam& a, const CharacterOutfitParam& b) {
        return a.itemType == b.itemType && a.itemLayer == b.itemLayer && a.itemId == b.itemId &&
               a.itemColor == b.itemColor;
    }
};

// Enumerations as their numbers, members in the order Type, Layer, ItemId, ItemColor.
void to_json(nlohmann::ordered_json& json, const CharacterOutfitParam& param);
// Throws nlohmann's exceptions (or std::out_of_range for an unknown enumeration value).
void from_json(const nlohmann::json& json, CharacterOutfitParam& param);

std::string OutfitListJson(const std::vector<CharacterOutfitParam>& look);
