// The authored sources of a fighter's numbers: a race's base attributes, the operations
// of each transformation level, and the bonuses of upgrades and outfit items.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "client/records/custom_technique_settings.h"
#include "client/records/item_info.h"
#include "client/records/override_item.h"
#include "client/records/race_enums.h"
#include "engine/protected.h"

struct Attribute {
    Attribute() = default;
    Attribute(AttributeType type, float value) : Type(type), value(value) {}

    AttributeType Type = AttributeType::Power;
    float value = 0;
};

struct CustomAttribute {
    CustomMath math = CustomMath::ignore;
    float value = 0;

    CustomMath Math() const { return math; }
    float Value() const { return value; }
    // The operand applied to an attribute value.
    float Apply(float current) const;
};

class ICharacterAttribute {
public:
    virtual ~ICharacterAttribute() = default;
    virtual const std::vector<Attribute>& AttributeData() const = 0;
};

// A complete attribute set; the readers go by position, so the list is authored in the
// order Power, Defense, EnergyRate, Speed, SoulRate, ComboSpeed, FlySpeed, FlyEnergyRate.
class CharacterAttribute : public ICharacterAttribute {
public:
    static constexpr size_t kPositions = 8;

    const std::vector<Attribute>& AttributeData() const override { return attributeData; }
    float Power() const { return At(0); }
    float Defense() const { return At(1); }
    float Energy() const { return At(2); }
    float MoveSpeed() const { return At(3); }
    float SoulRate() const { return At(4); }
    float ComboSpeed() const { return At(5); }
    float FlySpeed() const { return At(6); }
    float FlyEnergyRate() const { return At(7); }
    float GetJump(size_t index) const { return index < jumpSpeed.size() ? jumpSpeed[index] : 0; }

    std::vector<Attribute> attributeData;
    std::vector<float> jumpSpeed;

private:
    float At(size_t position) const {
        return position < attributeData.size() ? attributeData[position].value : 0;
    }
};

// One transformation level of one line.
class BaseAttribute {
public:
    const OverrideColorData* GetOverrideColor(ItemType type, ItemLayer layer, int index) const;

    std::vector<CustomAttribute> attributeData;
    TransformationData info;
    std::vector<OverrideColorData> overrideColor;
    std::vector<float> jumpSpeed;
    int transformationColorIndex = 0;
    int techniqueColorIndex = 0;
    bool overrideTechniqueColor = false;
    bool overrideAuraColor = false;
    bool requireLicense = false;
};

// One transformation line of a race, its levels indexed from 0.
class TransformationProperty {
public:
    const std::vector<BaseAttribute>& Data() const { return multiplier; }
    const BaseAttribute* GetMultipler(int index) const {
        return index >= 0 && static_cast<size_t>(index) < multiplier.size() ? &multiplier[index]
                                                                            : nullptr;
    }
    bool IsOverride() const { return !overrideData.empty(); }
    const OverrideItemData* GetOverrideData(int index) const;

    Transformation type = Transformation::None;
    std::vector<BaseAttribute> multiplier;
    std::vector<OverrideItemData> overrideData;
};

class RaceProperty {
public:
    const TransformationProperty* GetTransformationProperty(Transformation type) const;
    const CustomTechniqueSettings* GetTechniqueProperty(int id) const;

    Race type = Race::None;
    std::vector<TransformationProperty> transformationData;
    std::vector<CustomTechniqueSettings> techniqueData;
    CharacterAttribute attribute;
    CharacterAttribute genericAttribute;
};

// In a fighter's upgrade list `Value` is the number of levels bought.
struct UpgradeFactor {
    UpgradeFactor() = default;
    UpgradeFactor(AttributeType type, float value) : Type(type), Value(value) {}

    AttributeType Type = AttributeType::Power;
    float Value = 0;
};

// {"Type": n, "Value": x}; the type as its number.
void to_json(nlohmann::ordered_json& json, const UpgradeFactor& factor);
void from_json(const nlohmann::json& json, UpgradeFactor& factor);

// An attribute bonus carried by an outfit item.
struct AttributeProperty {
    std::string name;
    AttributeType type = AttributeType::Power;
    engine::Protected<float> value;
};
