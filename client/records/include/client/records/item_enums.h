// Which part of a fighter an outfit item dresses, which of its two pieces, and how a
// drawn layer is tinted.
#pragma once

#include "client/frame/enum_names.h"

// Numbers the outfit parts, their two layers and the tint sources, names each for lookup, and
// declares the interface that reports a part and layer together. That pair selects a section of
// CustomizationDatabase, and CharacterOutfitParam saves both as numbers, so renumbering a member
// changes what stored looks mean.
enum class ItemType {
    Hair = 0,
    Cloth = 1,
    Body = 2,
    Pants = 3,
    Boots = 4,
    Tail = 5,
    Arm_Band = 6,
    Belt = 7,
    Aura = 8,
    Gloves = 9,
    Acessory1 = 10,
};

enum class ItemLayer { Layer1 = 0, Layer2 = 1 };

enum class ColorType { None = 0, UserChoice = 1, Transformation = 2, RaceSettings = 3 };

template <>
struct EnumNames<ItemType> {
    // The count is kept by hand: a row too many fails to compile, but a forgotten row for a new
    // member does not.
    static constexpr std::array<EnumEntry<ItemType>, 11> entries{{
        {ItemType::Hair, "Hair"},
        {ItemType::Cloth, "Cloth"},
        {ItemType::Body, "Body"},
        {ItemType::Pants, "Pants"},
        {ItemType::Boots, "Boots"},
        {ItemType::Tail, "Tail"},
        {ItemType::Arm_Band, "Arm_Band"},
        {ItemType::Belt, "Belt"},
        {ItemType::Aura, "Aura"},
        {ItemType::Gloves, "Gloves"},
        {ItemType::Acessory1, "Acessory1"},
    }};
};

template <>
struct EnumNames<ItemLayer> {
    static constexpr std::array<EnumEntry<ItemLayer>, 2> entries{{
        {ItemLayer::Layer1, "Layer1"},
        {ItemLayer::Layer2, "Layer2"},
    }};
};

template <>
struct EnumNames<ColorType> {
    static constexpr std::array<EnumEntry<ColorType>, 4> entries{{
        {ColorType::None, "None"},
        {ColorType::UserChoice, "UserChoice"},
        {ColorType::Transformation, "Transformation"},
        {ColorType::RaceSettings, "RaceSettings"},
    }};
};

// Anything that names a slot group of the rig.
class IItemType {
public:
    // Deleting a CharacterOutfitParam through this interface must also free its colour list.
    virtual ~IItemType() = default;
    virtual ItemType Type() const = 0;
    virtual ItemLayer Layer() const = 0;
};
