// The authored sources of a fighter's numbers: a race's base attributes, the operations
// of each transformation level, and the bonuses of upgrades and outfit items.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/check.h"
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

// The two orders attributes are kept in. Neither is the order of AttributeType's numbers,
// which are what saved and sent JSON carries.
//
// A complete attribute set is authored in this order and read by position, whatever type an
// entry carries (the content check refuses a set whose types stray from it).
inline constexpr std::array<AttributeType, 8> kCharacterAttributeOrder{
    AttributeType::Power,    AttributeType::Defense,      AttributeType::EnergyRate,
    AttributeType::Speed,    AttributeType::SoulRate,     AttributeType::ComboSpeed,
    AttributeType::FlySpeed, AttributeType::FlyEnergyRate};
// A fighter's attribute slots (ControllerAttributes), in order: the calculations fill them
// and the fighter's readers read them by position. Each needs an upgrade track.
inline constexpr std::array<AttributeType, 5> kFighterSlotOrder{
    AttributeType::Power, AttributeType::Defense, AttributeType::EnergyRate, AttributeType::Speed,
    AttributeType::ComboSpeed};

// The position of a type in one of those orders; a type the order lacks is a programming error.
template <size_t N>
constexpr size_t PositionOf(const std::array<AttributeType, N>& order, AttributeType type) {
    for (size_t i = 0; i < N; ++i) {
        if (order[i] == type) return i;
    }
    CHECK(!"attribute type outside the order");
    return N;
}

class CharacterAttribute : public ICharacterAttribute {
public:
    static constexpr size_t kPositions = kCharacterAttributeOrder.size();

    const std::vector<Attribute>& AttributeData() const override { return attributeData; }
    float Power() const { return At(AttributeType::Power); }
    float Defense() const { return At(AttributeType::Defense); }
    float Energy() const { return At(AttributeType::EnergyRate); }
    float MoveSpeed() const { return At(AttributeType::Speed); }
    float SoulRate() const { return At(AttributeType::SoulRate); }
    float ComboSpeed() const { return At(AttributeType::ComboSpeed); }
    float FlySpeed() const { return At(AttributeType::FlySpeed); }
    float FlyEnergyRate() const { return At(AttributeType::FlyEnergyRate); }
    float GetJump(size_t index) const { return index < jumpSpeed.size() ? jumpSpeed[index] : 0; }

    std::vector<Attribute> attributeData;
    std::vector<float> jumpSpeed;

private:
    // The value at the position of that type in kCharacterAttributeOrder; 0 past the list.
    float At(AttributeType type) const {
        size_t position = PositionOf(kCharacterAttributeOrder, type);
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
