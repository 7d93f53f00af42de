// The attribute kinds, the level operations, the races and the transformation lines.
#pragma once

#include "client/frame/enum_names.h"

// The numbers are what saved and sent JSON carries (an upgrade's "Type"); the orders of an
// attribute set and of a fighter's slots are kCharacterAttributeOrder and kFighterSlotOrder.
enum class AttributeType {
    Power = 0,
    Defense = 1,
    EnergyRate = 2,
    SoulRate = 3,
    Speed = 4,
    ComboSpeed = 5,
    FlySpeed = 6,
    FlyEnergyRate = 7,
};

enum class CustomMath {
    equals = 0,
    addition = 1,
    subtraction = 2,
    multiplication = 3,
    division = 4,
    ignore = 5,
};

enum class Race { None = 0, Human = 1, Tigerman = 2 };

// A transformation line.
enum class Transformation { None = 0, Good = 1, Malignant = 2, Neutral = 3 };

template <>
struct EnumNames<AttributeType> {
    static constexpr std::array<EnumEntry<AttributeType>, 8> entries{{
        {AttributeType::Power, "Power"},
        {AttributeType::Defense, "Defense"},
        {AttributeType::EnergyRate, "EnergyRate"},
        {AttributeType::SoulRate, "SoulRate"},
        {AttributeType::Speed, "Speed"},
        {AttributeType::ComboSpeed, "ComboSpeed"},
        {AttributeType::FlySpeed, "FlySpeed"},
        {AttributeType::FlyEnergyRate, "FlyEnergyRate"},
    }};
};

template <>
struct EnumNames<CustomMath> {
    static constexpr std::array<EnumEntry<CustomMath>, 6> entries{{
        {CustomMath::equals, "equals"},
        {CustomMath::addition, "addition"},
        {CustomMath::subtraction, "subtraction"},
        {CustomMath::multiplication, "multiplication"},
        {CustomMath::division, "division"},
        {CustomMath::ignore, "ignore"},
    }};
};

template <>
struct EnumNames<Race> {
    static constexpr std::array<EnumEntry<Race>, 3> entries{{
        {Race::None, "None"},
        {Race::Human, "Human"},
        {Race::Tigerman, "Tigerman"},
    }};
};

template <>
struct EnumNames<Transformation> {
    static constexpr std::array<EnumEntry<Transformation>, 4> entries{{
        {Transformation::None, "None"},
        {Transformation::Good, "Good"},
        {Transformation::Malignant, "Malignant"},
        {Transformation::Neutral, "Neutral"},
    }};
};
