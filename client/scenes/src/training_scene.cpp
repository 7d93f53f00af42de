/*
 * Turns the training options into a map and a character, registers the scene with that choice, and
 * builds it on load. The build starts from the shared arena stage, then puts the server, the dummy
 * and the arena component on one object and wires them to each other. Bad options are reported
 * while resolving, before any scene exists, so the builder works with a choice already resolved.
 */
#include "client/scenes/training_scene.h"

#include <fmt/format.h>

#include "arena_stage.h"
#include "client/arena/arena_components.h"
#include "client/arena/hud.h"
#include "client/arena/hud_item.h"
#include "client/arena/map_scenery.h"
#include "client/arena/player_camera.h"
#include "client/content/content_set.h"
#include "client/scenes/scenes.h"
#include "client/scenes/training_dummy.h"
#include "client/scenes/training_server.h"
#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "training_arena.h"

namespace scenes {
namespace {

void BuildTrainingScene(engine::World& world, const content::ContentSet& content,
                        const TrainingChoice& choice) {
    auto [hub, camera, hud] = BuildArenaStage(world, content);
    // The map must be set: a choice from a successful ResolveTrainingOptions has one, while its
    // character may be null.
    const Map& map = *choice.map;
    SetUpMap(camera, map);
    // Training neither uses up nor grants consumable items: no bean buttons.
    if (HUDItem* items = hub.hudItem.Get()) {
        items->SetEnabled(false);
        for (const auto& button : items->itemButton) {
            if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(false);
        }
    }

    engine::GameObject& training = world.CreateObject("Training");
    auto& server = training.AddComponent<TrainingServer>();
    server.respawnDelaySeconds = content.arena.training.respawnDelaySeconds;
    auto& dummy = training.AddComponent<TrainingDummy>();
    BuildTrainingMenu(world, dummy, content.arena.training.menu);
    auto& arena = training.AddComponent<TrainingArena>();
    // The arena gets plain pointers to the server and the dummy, which are components of the same
    // object, but handles to the camera and the HUD, which belong to the stage.
    arena.content = &content;
    arena.map = &map;
    arena.character = choice.character;
    arena.camera = engine::HandleOf(camera);
    arena.hud = engine::HandleOf(hud);
    arena.server = &server;
    arena.dummy = &dummy;
    // Both fighters draw on the same content and the same animator pool; the loop fills only these
    // shared parts.
    for (FighterTemplateParts* parts : {&arena.playerParts, &arena.dummyParts}) {
        parts->content = &content;
        parts->pool = hub.AnimatorPooling;
    }
    // Only the dummy's template gives up controls, as its orders come from TrainingDummy; the
    // player's keeps its default.
    arena.dummyParts.controls = PlayerControls::None;
    training.AddComponent<engine::BackAction>().onBack.AddListener(
        [&world] { world.LoadScene(kStart); });
}

}  // namespace

base::Result<TrainingChoice> ResolveTrainingOptions(const content::ContentSet& content,
                                                    const TrainingOptions& options) {
    // An empty character name is no error: the pointer stays null, which the arena takes as the
    // profile's current character. A map id, given or default, must be found, or the whole call
    // fails.
    TrainingChoice choice;
    int mapId = options.map.value_or(content.arena.training.defaultMap);
    choice.map = content.mapList.GetMapById(mapId);
    if (!choice.map) return base::Error{fmt::format("--map {}: no such map", mapId)};
    if (!options.character.empty()) {
        choice.character = content.FindCharacter(options.character);
        if (!choice.character) {
            return base::Error{fmt::format("--character {}: no such character", options.character)};
        }
    }
    return choice;
}

void RegisterTrainingScene(engine::World& world, const content::ContentSet& content,
                           TrainingChoice choice) {
    // The builder runs after this function has returned, so the choice is copied into it. The
    // content is held by reference and must outlive the registration.
    world.RegisterScene(kTraining, kTrainingBuildIndex, [&content, choice](engine::World& w) {
        BuildTrainingScene(w, content, choice);
    });
}

}  // namespace scenes
