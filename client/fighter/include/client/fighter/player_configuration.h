// Turns a fighter's announced character, outfit, techniques, transformation levels and
// upgrades into a configured fighter, and rebuilds its look and numbers at every change of
// transformation level.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/records/character_outfit_param.h"
#include "client/records/custom_network_data.h"
#include "client/records/race_enums.h"
#include "client/records/technique_data.h"
#include "client/records/user_network_data.h"
#include "client/techniques/object_tags.h"
#include "engine/component.h"

namespace engine {
class BoxCollider2D;
class CircleCollider2D;
}  // namespace engine
enum class TransformationStep;
class BasePlayerInstance;
class OpponentController;
class BaseInventoryItem;
class CustomizationDatabase;
class RaceProperty;

class PlayerConfiguration : public engine::Component {
public:
    static constexpr int kTeam1Layer = PhysicsLayers::kTeam1Fighter;
    static constexpr int kTeam2Layer = PhysicsLayers::kTeam2Fighter;

    // The customization database; Awake takes the service hub's when none was given.
    void UseDatabase(const CustomizationDatabase* database) { customDatabase = database; }

    // networkData: a UserNetworkData's JSON; upgradeData: a JSON array of UpgradeFactor.
    void Configure(const std::string& userName, const std::string& team,
                   std::string_view networkData, std::string_view upgradeData, int networkId,
                   int transformation);
    void ConfigureTeam(const std::string& team);
    void ConfigureCustomizeCharacter(Race raceType, Transformation transformationType);
    // The server confirmed a step.
    void ConfigureOnTransformation(TransformationStep step);
    // Rebuilds look and numbers for the current transformation level.
    void ConfigureOnTransformation();
    const UserNetworkData& NetworkData() const { return userNetworkData; }

    BasePlayerInstance* _instance = nullptr;
    UserNetworkData userNetworkData;
    // On remote fighters.
    ::OpponentController* OpponentController = nullptr;
    std::vector<TechniqueData> techniqueData;
    std::vector<CharacterOutfitParam> customizeData;
    std::vector<int> transformationData;
    // The fighter's physics layer after team assignment.
    int Layer = 0;
    CustomNetworkData dataInterpreter;
    const RaceProperty* raceReference = nullptr;
    const BaseInventoryItem* inventoryItemReference = nullptr;
    engine::BoxCollider2D* boxCollider2D = nullptr;
    engine::CircleCollider2D* circleCollider2D = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const CustomizationDatabase* customDatabase = nullptr;
};
