/*
 * Converts outfit entries to and from JSON objects, with the item type and layer as numbers and
 * the keys in a fixed order. OutfitListJson runs each entry through to_json.
 */
#include "client/records/character_outfit_param.h"

#include <nlohmann/json.hpp>

#include "client/frame/enum_json.h"

void to_json(nlohmann::ordered_json& json, const CharacterOutfitParam& param) {
    json = {{"Type", static_cast<int>(param.itemType)},
            {"Layer", static_cast<int>(param.itemLayer)},
            {"ItemId", param.itemId},
            {"ItemColor", param.itemColor}};
}

void from_json(const nlohmann::json& json, CharacterOutfitParam& param) {
    param.itemType = EnumMember<ItemType>(json, "Type");
    param.itemLayer = EnumMember<ItemLayer>(json, "Layer");
    param.itemId = json.at("ItemId").get<int>();
    param.itemColor = json.at("ItemColor").get<std::vector<int>>();
}

std::string OutfitListJson(const std::vector<CharacterOutfitParam>& look) {
    // Parentheses convert the vector itself, where braces could nest it in another array; an empty
    // look gives "[]".
    return nlohmann::ordered_json(look).dump();
}
