// The local player's current customization between scenes: the look and techniques of
// the selected skin, its race and line, and the consumable outfit item for the next life.
#pragma once

#include <vector>

#include "client/records/character_outfit_param.h"
#include "client/records/custom_network_data.h"
#include "client/records/technique_data.h"
#include "engine/component.h"

class Inventory;

class CustomizationManager : public engine::Component {
public:
    static constexpr const char* kStorageKey = "CustomData";

    // Mirrors the look into the store on the first run.
    void Init();
    void OverrideData(const std::vector<CharacterOutfitParam>& look,
                      const std::vector<TechniqueData>& techniques, Race race, Transformation kind);
    // The record announcing the player's fighter; `transformationData` is the profile's
    // list of the levels taken into the match.
    CustomNetworkData Compile(const std::vector<int>& transformationData) const;
    // Only one consumable outfit item is carried into a life.
    bool InsertIntoCustomData(int itemId);
    void ClearCustomItemData() { customItemData.clear(); }
    void OnUseCustomData(int itemId);
    void Save() const;

    Race RaceType() const { return raceType; }
    Transformation TransformationType() const { return transformationType; }
    const std::vector<CharacterOutfitParam>& Data() const { return data; }
    const std::vector<int>& CustomItemData() const { return customItemData; }

    std::vector<CharacterOutfitParam> data;
    std::vector<TechniqueData> techniqueData;
    std::vector<int> customItemData;
    Race raceType = Race::None;
    Transformation transformationType = Transformation::None;
    Inventory* inventory = nullptr;
};
