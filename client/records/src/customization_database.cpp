/*
 * Looks up customization items, races, techniques and inventory items, and answers whether a
 * transformation stage needs a licence and whether that licence is stored. Outfit items are found
 * in two steps: type and layer choose a section, then the id is searched inside it. Lookups return
 * pointers into the database's own lists, or null when nothing matches, so a result must not
 * outlive a change to those lists. Whether a licence is needed comes from the race data, while its
 * unlocked state comes from the preference store passed in.
 */
#include "client/records/customization_database.h"

#include "client/records/inventory_item.h"
#include "engine/storage.h"

// A linear search: with duplicate ids the first entry wins.
const DatabaseItem* CustomizationDatabaseProperty::GetData(int id) const {
    for (const DatabaseItem& entry : Data) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

// Both type and layer must match, so an id needs to be unique only within its own section.
const CustomizationDatabaseProperty* CustomizationDatabase::GetDatabase(ItemType type,
                                                                        ItemLayer layer) const {
    for (const CustomizationDatabaseProperty& section : Database) {
        if (section.Type == type && section.Layer == layer) return &section;
    }
    return nullptr;
}

const DatabaseItem* CustomizationDatabase::GetElement(const CharacterOutfitParam& record) const {
    const CustomizationDatabaseProperty* section = GetDatabase(record.itemType, record.itemLayer);
    return section ? section->GetData(record.itemId) : nullptr;
}

const DatabaseItem* CustomizationDatabase::GetElement(const std::vector<const DatabaseItem*>& list,
                                                      ItemType type) {
    for (const DatabaseItem* entry : list) {
        // The list may hold null entries; they are skipped before the type is read.
        if (entry && entry->type == type) return entry;
    }
    return nullptr;
}

const ItemObject* CustomizationDatabase::GetDabaseItem(ItemType type, ItemLayer layer,
                                                       int id) const {
    const CustomizationDatabaseProperty* section = GetDatabase(type, layer);
    if (!section) return nullptr;
    const DatabaseItem* entry = section->GetData(id);
    // The item is embedded in its entry, so the entry must be tested before the address is taken.
    return entry ? &entry->item : nullptr;
}

const ItemObject* CustomizationDatabase::GetDabaseItem(const CharacterOutfitParam& record) const {
    return GetDabaseItem(record.itemType, record.itemLayer, record.itemId);
}

const RaceProperty* CustomizationDatabase::GetRace(Race race) const {
    for (const RaceProperty& entry : raceDatabase) {
        if (entry.type == race) return &entry;
    }
    return nullptr;
}

// The position is an index into the list, not an id, so reordering the list changes what a stored
// position means.
const TechniqueCustomProperty* CustomizationDatabase::GetTechnique(int position) const {
    return position >= 0 && static_cast<size_t>(position) < TechniqueDatabase.size()
               ? &TechniqueDatabase[position]
               : nullptr;
}

const BaseInventoryItem* CustomizationDatabase::GetInventoryItem(int id) const {
    for (const BaseInventoryItem* item : itemDatabase) {
        // Entries are dereferenced unchecked: this list must hold no null pointers.
        if (item->id == id) return item;
    }
    return nullptr;
}

// Walks race, transformation and level in turn; a gap at any step counts as no licence required.
bool CustomizationDatabase::RequireLicence(Transformation kind, Race race, int level) const {
    const RaceProperty* entry = GetRace(race);
    const TransformationProperty* line = entry ? entry->GetTransformationProperty(kind) : nullptr;
    const BaseAttribute* stage = line ? line->GetMultipler(level) : nullptr;
    return stage && stage->requireLicense;
}

std::string CustomizationDatabase::LicenceKey(Race race, int transformationId) {
    // For a race whose enum name is "X" and id 3 the key is "LicenseX3". Renaming the enum entry
    // would orphan the flags already stored.
    return "License" + std::string(EnumName(race)) + std::to_string(transformationId);
}

bool CustomizationDatabase::IsLicenceUnlocked(engine::EncryptedPreferences& store, Race race,
                                              int transformationId) {
    return store.GetBool(LicenceKey(race, transformationId));
}

bool CustomizationDatabase::IsLicenceUnlocked(engine::EncryptedPreferences& store, Race race,
                                              const TransformationData& info) {
    return IsLicenceUnlocked(store, race, info.transformationId);
}
