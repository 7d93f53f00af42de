/*
 * Applies an attribute operation to a running value, searches the authored race and transformation
 * lists, and converts upgrade factors to and from JSON. The searches scan in authored order, so
 * the first of several duplicates wins, and no match gives null. Their results point into the
 * searched object's own vectors and last only as long as those stay unchanged.
 */
#include "client/records/attributes.h"

#include <nlohmann/json.hpp>

#include "client/frame/enum_json.h"

// `current` is the left operand: with value 2, a current of 10 becomes 8 by subtraction and 5 by
// division, while equals discards it and gives 2.
float CustomAttribute::Apply(float current) const {
    switch (math) {
        case CustomMath::equals:
            return value;
        case CustomMath::addition:
            return current + value;
        case CustomMath::subtraction:
            return current - value;
        case CustomMath::multiplication:
            return current * value;
        case CustomMath::division:
            return current / value;
        case CustomMath::ignore:
            break;
    }
    return current;
}

const OverrideColorData* BaseAttribute::GetOverrideColor(ItemType type, ItemLayer layer,
                                                         int index) const {
    for (const OverrideColorData& entry : overrideColor) {
        if (entry.Type == type && entry.Layer == layer && entry.LayerIndex == index) return &entry;
    }
    return nullptr;
}

const OverrideItemData* TransformationProperty::GetOverrideData(int index) const {
    for (const OverrideItemData& entry : overrideData) {
        if (entry.index == index) return &entry;
    }
    return nullptr;
}

const TransformationProperty* RaceProperty::GetTransformationProperty(Transformation kind) const {
    for (const TransformationProperty& line : transformationData) {
        if (line.type == kind) return &line;
    }
    return nullptr;
}

const CustomTechniqueSettings* RaceProperty::GetTechniqueProperty(int id) const {
    for (const CustomTechniqueSettings& settings : techniqueData) {
        if (settings.id == id) return &settings;
    }
    return nullptr;
}

void to_json(nlohmann::ordered_json& json, const UpgradeFactor& factor) {
    json = {{"Type", static_cast<int>(factor.Type)}, {"Value", factor.Value}};
}

// A missing "Value", or one that is not a number, throws after Type has already been overwritten.
void from_json(const nlohmann::json& json, UpgradeFactor& factor) {
    factor.Type = EnumMember<AttributeType>(json, "Type");
    factor.Value = json.at("Value").get<float>();
}
