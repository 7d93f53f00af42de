/*
 * Builds the message that asks for a new life, either from the player's own stores or from a given
 * character and skin. In both cases the announcement is a record written as JSON with the outfit
 * nested in it as JSON text, and the upgrade list is a JSON array written as text.
 */
#include "client/network/respawn_request.h"

#include <nlohmann/json.hpp>

#include "client/appearance/customization_manager.h"
#include "client/frame/static_components.h"
#include "client/progression/ranking_character.h"
#include "client/records/attributes.h"
#include "client/records/character.h"
#include "client/stores/upgrade_manager.h"
#include "client/stores/user_data.h"

protocol::to_server::RespawPlayer RespawRequest(const StaticComponents& hub) {
    protocol::to_server::RespawPlayer request;
    UserNetworkData record;
    // Without a profile the record keeps its defaults, and the look is skipped too, since Compile
    // needs the profile's transformation data.
    if (const UserData* profile = hub.UserData.Get()) {
        record = profile->NetworkData();
        if (const CustomizationManager* look = hub.CustomizationManager.Get()) {
            record.data = look->Compile(profile->TransformationData()).ToJson();
        }
    }
    request.announcement = record.ToJson();
    // Made an array from the start, so that with no catalogue or no upgrades the text is [] and
    // not null.
    nlohmann::ordered_json upgrades = nlohmann::ordered_json::array();
    if (const UpgradeManager* catalogue = hub.upgradeManager.Get()) {
        for (const UpgradeFactor& factor : catalogue->GetUpgradeValue()) {
            upgrades.push_back(factor);
        }
    }
    request.upgradeList = upgrades.dump();
    if (const RankingCharacter* ranking = hub.ranking.Get()) {
        request.rank = ranking->GetPlayerRanking();
    }
    return request;
}

protocol::to_server::RespawPlayer SkinRespawnRequest(const GlobalAPI::Character& character,
                                                     int skin, const std::vector<int>& levels) {
    // A skin past the end makes at() throw; a negative one becomes a huge index in the cast and
    // throws as well.
    const GlobalAPI::CharacterSkinShop& look = character.SkinShop.at(static_cast<size_t>(skin));
    CustomNetworkData custom;
    custom.customizeData = OutfitListJson(look.OutfitData);
    custom.techniqueData = TechniqueListJson(look.TechniqueData);
    custom.transformationData = nlohmann::json(levels).dump();
    custom.raceType = character.Race;
    custom.transformationType = character.Transformation;
    protocol::to_server::RespawPlayer request;
    // levels must hold at least one entry, since its last one is used here: {1, 2, 5} gives 5.
    request.announcement = UserNetworkData(custom.ToJson(), levels.back(), skin, 0).ToJson();
    request.upgradeList = "[]";
    return request;
}
