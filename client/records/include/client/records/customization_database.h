// The one authored database of outfit items, techniques, races, consumable items and
// palettes, with its lookups by type, layer and id.
#pragma once

#include <string>
#include <vector>

#include "client/records/attributes.h"
#include "client/records/character_outfit_param.h"
#include "client/records/item_info.h"
#include "client/records/item_object.h"
#include "client/records/technique_property.h"

class BaseInventoryItem;

namespace engine {
class EncryptedPreferences;
}

// One entry of a section: a Layer1 item and the second pieces offered with it (items of
// the Layer2 section of the same type).
struct DatabaseItem {
    const ItemObject* GetOptionalData(int position) const {
        return position >= 0 && static_cast<size_t>(position) < optionalData.size()
                   ? optionalData[position]
                   : nullptr;
    }

    int id = 0;
    ItemType type = ItemType::Hair;
    ItemObject item;
    std::vector<const ItemObject*> optionalData;
};

// One section: every item of one type and layer.
struct CustomizationDatabaseProperty {
    const DatabaseItem* GetData(int id) const;

    ItemType Type = ItemType::Hair;
    ItemLayer Layer = ItemLayer::Layer1;
    bool isEnable = true;
    std::vector<DatabaseItem> Data;
};

class CustomizationDatabase {
public:
    const CustomizationDatabaseProperty* GetDatabase(ItemType type, ItemLayer layer) const;
    const DatabaseItem* GetElement(const CharacterOutfitParam& record) const;
    static const DatabaseItem* GetElement(const std::vector<const DatabaseItem*>& list,
                                          ItemType type);
    // None when there is no section of that type and layer or no such id in it.
    const ItemObject* GetDabaseItem(ItemType type, ItemLayer layer, int id) const;
    const ItemObject* GetDabaseItem(const CharacterOutfitParam& record) const;
    const RaceProperty* GetRace(Race race) const;
    const TechniqueCustomProperty* GetTechnique(int position) const;
    const BaseInventoryItem* GetInventoryItem(int id) const;
    const ColorDatabase& ColorTransformation() const { return colorTransformation; }
    // False when the race, line or level does not exist.
    bool RequireLicence(Transformation kind, Race race, int level) const;
    // Whether the player holds it, as that store says.
    static bool IsLicenceUnlocked(engine::EncryptedPreferences& store, Race race,
                                  int transformationId);
    static bool IsLicenceUnlocked(engine::EncryptedPreferences& store, Race race,
                                  const TransformationData& info);
    // "License" + race name + id, no separators.
    static std::string LicenceKey(Race race, int transformationId);

    std::vector<CustomizationDatabaseProperty> Database;
    ColorDatabase colorTechnique;
    ColorDatabase colorTransformation;
    std::vector<TechniqueCustomProperty> TechniqueDatabase;
    std::vector<RaceProperty> raceDatabase;
    std::vector<const BaseInventoryItem*> itemDatabase;
};
