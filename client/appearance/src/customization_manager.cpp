/*
 * Holds the player's current outfit, techniques, race and kind, and packs them as JSON into the
 * record sent to others. OverrideData changes them in memory; Save stores the outfit alone, under
 * one key.
 */
#include "client/appearance/customization_manager.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "client/economy/inventory.h"
#include "engine/storage.h"
#include "engine/world.h"

void CustomizationManager::Init() {
    // Writes the current outfit only when nothing is stored yet; a stored one is left as it is.
    if (GetWorld().Service<engine::Storage>().Encrypted().GetString(kStorageKey).empty()) Save();
}

void CustomizationManager::OverrideData(const std::vector<CharacterOutfitParam>& look,
                                        const std::vector<TechniqueData>& techniques, Race race,
                                        Transformation kind) {
    data = look;
    techniqueData = techniques;
    raceType = race;
    transformationType = kind;
}

CustomNetworkData CustomizationManager::Compile(const std::vector<int>& transformationData) const {
    CustomNetworkData record;
    record.customizeData = OutfitListJson(data);
    record.techniqueData = TechniqueListJson(techniqueData);
    // No item gives an empty string, not an empty JSON list; item 7 gives [7]. The transformation
    // list below differs: empty, it gives [].
    record.customItemData =
        customItemData.empty() ? std::string() : nlohmann::json(customItemData).dump();
    record.transformationData = nlohmann::json(transformationData).dump();
    record.raceType = raceType;
    record.transformationType = transformationType;
    return record;
}

bool CustomizationManager::InsertIntoCustomData(int itemId) {
    // Holds one item at most: a new one replaces the last.
    customItemData.clear();
    customItemData.push_back(itemId);
    return true;
}

void CustomizationManager::OnUseCustomData(int itemId) {
    if (!inventory) {
        spdlog::warn("inventory missing");
        return;
    }
    inventory->Decrease(itemId);
}

void CustomizationManager::Save() const {
    GetWorld().Service<engine::Storage>().Encrypted().SetString(kStorageKey, OutfitListJson(data));
}
