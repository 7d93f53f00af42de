/*
 * Builds a fighter from the data its player announced: identity, techniques, outfit,
 * transformation levels, team, race and items. Configure unpacks the nested JSON and passes the
 * parts to the fighter's controllers; the transformation list goes first because the race step
 * looks up attributes by the current level. ConfigureOnTransformation with a step asks for a
 * change of level, while the form without arguments applies the look, attributes and technique
 * colours of the level now held. Parts that cannot be read are logged and the remaining steps
 * still run.
 */
#include "client/fighter/player_configuration.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "client/appearance/controller_renderer.h"
#include "client/appearance/customize_character.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/inventory_item_effect.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_instance.h"
#include "client/frame/static_components.h"
#include "client/records/customization_database.h"
#include "client/records/inventory_item.h"
#include "engine/game_object.h"

namespace {

// An announced list, from another player: a list that does not read leaves it empty.
template <class T>
std::vector<T> ReadList(const std::string& text, const char* what) {
    // Malformed text and entries of the wrong type both end in the handler, so one bad entry costs
    // the whole list: [1, "x"] read as whole numbers gives an empty list, not [1].
    try {
        return nlohmann::json::parse(text).get<std::vector<T>>();
    } catch (const std::exception& e) {
        spdlog::warn("{} ignored: {}", what, e.what());
        return {};
    }
}

}  // namespace

void PlayerConfiguration::Awake() {
    // A database that is already set wins over the hub's. Without a hub the pointer stays null,
    // which the race and item steps test for.
    if (customDatabase) return;
    if (StaticComponents* hub = StaticComponents::instance.Get()) {
        customDatabase = hub->CustomDatabase;
    }
}

void PlayerConfiguration::OnDestroy() {
    if (_instance && _instance->Customize()) _instance->Customize()->OnDeath();
}

void PlayerConfiguration::Configure(const std::string& userName, const std::string& team,
                                    std::string_view networkData, std::string_view upgradeData,
                                    int networkId, int /*transformation: levels follow the list*/) {
    _instance->NetworkID(networkId);
    // An unreadable announcement leaves userNetworkData as it was, and the customization below is
    // then read from that earlier content.
    if (auto record = UserNetworkData::FromJson(networkData)) {
        userNetworkData = *record;
    } else {
        spdlog::warn("player announcement of {} unreadable", userName);
    }
    // The data field is itself JSON text, and its lists are JSON texts once more, which is why
    // each is parsed separately further down.
    if (auto custom = CustomNetworkData::FromJson(userNetworkData.data)) {
        dataInterpreter = *custom;
    } else {
        spdlog::warn("customization of {} unreadable", userName);
    }

    // Empty text keeps the techniques already held. The outfit and transformation lists have no
    // such test: empty text does not parse, so it logs a warning and clears them.
    if (!dataInterpreter.techniqueData.empty()) {
        techniqueData = ReadList<TechniqueData>(dataInterpreter.techniqueData, "technique data");
    } else {
        spdlog::info("technique null");
    }
    customizeData = ReadList<CharacterOutfitParam>(dataInterpreter.customizeData, "outfit data");
    transformationData = ReadList<int>(dataInterpreter.transformationData, "transformation data");

    // Index into the sorted list where the fighter begins. Levels 3, 1, 2 become 1, 2, 3: normally
    // it starts at index 0, the lowest, and under reverse rules at index 2, the highest. With
    // fewer than two entries it stays 0.
    size_t start = 0;
    if (transformationData.size() >= 2) {
        std::sort(transformationData.begin(), transformationData.end());
        IArenaRules* rules = _instance->arena.rules.Get();
        if (rules && rules->ReverseTransformation()) start = transformationData.size() - 1;
    }
    // Has to precede ConfigureCustomizeCharacter, which ends by asking this controller for its
    // current level.
    _instance->TransformationController()->Configure(transformationData, start);

    // Sets Layer, which the name label below is given, so it must run before the label is
    // configured.
    ConfigureTeam(team);
    _instance->Attributes()->ConfigureAdditionalAttributes(upgradeData);
    ConfigureCustomizeCharacter(dataInterpreter.raceType, dataInterpreter.transformationType);
    if (ControllerRenderer* label = _instance->Renderer()) {
        label->Configure(userName, Layer, userNetworkData.nicknameColor);
    }

    if (!dataInterpreter.customItemData.empty() && customDatabase) {
        for (int id : ReadList<int>(dataInterpreter.customItemData, "custom item data")) {
            const BaseInventoryItem* item = customDatabase->GetInventoryItem(id);
            // An id the database does not know is skipped and the others still apply.
            // inventoryItemReference ends up on the last item found.
            if (!item) continue;
            inventoryItemReference = item;
            ConfigureItem(*item, *_instance);
        }
    }

    // Only the local player's fighter takes the camera and reports its spawn. This waits until
    // attributes, look and items have been applied.
    if (PlayerInstance* local = _instance->Local()) {
        if (IArenaCamera* camera = local->arena.camera.Get()) {
            camera->OwnerIt(local->GetTransform());
        }
        if (ISpawnListener* spawn = local->arena.spawn.Get()) spawn->OnPlayerSpawned();
        local->TransformationController()->OnTransformationComplete();
    }
    GetGameObject().SetName(userName);
}

void PlayerConfiguration::ConfigureTeam(const std::string& team) {
    int layer = 0;
    if (team == "T1") {
        layer = kTeam1Layer;
        GetGameObject().SetTag("team 1");
    } else if (team == "T2") {
        layer = kTeam2Layer;
        GetGameObject().SetTag("team 2");
    } else {
        // Any other team text leaves the tag, the object's layer and Layer unchanged.
        return;
    }
    GetGameObject().SetLayer(layer);
    if (OpponentController) OpponentController->ConfigureLayer(layer);
    Layer = layer;
}

void PlayerConfiguration::ConfigureCustomizeCharacter(Race raceType,
                                                      Transformation transformationType) {
    // Overwritten even when the lookup fails. The null then makes later calls of
    // ConfigureOnTransformation() return at once, so no level is applied from a previous race.
    raceReference = customDatabase ? customDatabase->GetRace(raceType) : nullptr;
    if (!raceReference) {
        // Another player's announcement may name a race this build lacks.
        spdlog::warn("race {} not found", static_cast<int>(raceType));
        return;
    }
    ControllerAttributes& attributes = *_instance->Attributes();
    // Comes before ConfigureOnTransformation(), which takes the race and transformation type from
    // the attributes and not from arguments.
    attributes.ConfigureCustomCharacter(*raceReference, raceType, transformationType);
    attributes.ConfigureTechnique(techniqueData);
    ConfigureOnTransformation();
}

// Changes no look or attributes itself; it passes the step to the transformation controller, with
// separate paths for the local fighter and for another player's copy.
void PlayerConfiguration::ConfigureOnTransformation(TransformationStep step) {
    ControllerTransformation& transformation = *_instance->TransformationController();
    if (_instance->Local()) {
        transformation.ExecuteTransformation(step);
    } else {
        transformation.OnProxyTransformation(step);
    }
}

void PlayerConfiguration::ConfigureOnTransformation() {
    if (!raceReference) return;
    ControllerAttributes& attributes = *_instance->Attributes();
    int level = _instance->TransformationController()->Transformation();
    const TransformationProperty* line =
        raceReference->GetTransformationProperty(attributes.TransformationType());
    // A missing transformation line and a missing level both give null and share the exit below,
    // which is taken before the look or the attributes are touched.
    const BaseAttribute* levelRecord = line ? line->GetMultipler(level) : nullptr;
    if (!levelRecord) {
        spdlog::warn("transformation level {} not found", level);
        return;
    }

    CustomizeCharacter* rig = _instance->Customize();
    // The rig is optional; without it the attributes and technique colours are still set.
    if (rig) {
        rig->Init(level, attributes.Race(), attributes.TransformationType());
        rig->Configure(customizeData);
        rig->ConfigureElement();
        rig->ConfigureTransformationProperty();
    }

    IArenaRules* rules = _instance->arena.rules.Get();
    // Under such rules each level gets the race's one generic attribute, so a transformation
    // changes the look but not the attributes.
    if (rules && rules->IgnoreAttributes()) {
        attributes.ConfigureGenericAttribute(raceReference->genericAttribute);
    } else {
        attributes.ConfigureAttribute(*levelRecord);
    }

    // Follows the rig's setup, so the HUD is handed a rig that already has this level's look.
    if (PlayerInstance* local = _instance->Local()) {
        IMatchHud* hud = local->arena.hud.Get();
        if (hud && rig) {
            hud->ShowLook(*rig, level, attributes.Race(), attributes.TransformationType());
        }
    }

    // Going from a level with its own technique colour to one without takes the second branch,
    // which restores the colours from techniqueData. If no override is marked, the colours are
    // left alone.
    if (levelRecord->overrideTechniqueColor) {
        attributes.OverrideTechniqueColor(levelRecord->techniqueColorIndex);
    } else if (attributes.IsOverrideTechniqueColor) {
        attributes.OverrideTechniqueColor(techniqueData);
    }
}
