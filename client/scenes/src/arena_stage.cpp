/*
 * Assembles the objects a fighting scene needs before any fighter exists and returns references to
 * the hub, camera and HUD. The order follows what each step needs: the on-screen controls take the
 * hub's input, and the HUD takes both the hub and the controls.
 */
#include "arena_stage.h"

#include "client/appearance/animator_pooling.h"
#include "client/arena/arena_components.h"
#include "client/arena/arena_layers.h"
#include "client/arena/hud.h"
#include "client/arena/map_scenery.h"
#include "client/arena/match_hud_builder.h"
#include "client/arena/player_camera.h"
#include "client/content/content_set.h"
#include "client/fighter/global_input.h"
#include "client/fighter/on_screen_controls.h"
#include "client/frame/controller_update.h"
#include "client/frame/static_components.h"
#include "client/techniques/effect_pooling.h"
#include "client/techniques/technique_pooling.h"
#include "engine/game_object.h"
#include "engine/physics_world.h"
#include "engine/world.h"

namespace scenes {
namespace {

// All the shared components sit on one object. The technique pool gets the same ControllerUpdate
// that the hub publishes, so techniques and the hub's other users share one dispatcher.
ArenaComponents& BuildArenaHub(engine::World& world, const content::ContentSet& content) {
    engine::GameObject& object = world.CreateObject("Arena Components");
    auto& hub = object.AddComponent<ArenaComponents>();
    hub.AnimatorPooling = engine::HandleOf(object.AddComponent<AnimatorPooling>());
    auto& update = object.AddComponent<ControllerUpdate>();
    hub.Update = engine::HandleOf(update);
    hub.GlobalInput = engine::HandleOf(object.AddComponent<::GlobalInput>());
    object.AddComponent<EffectPooling>().effectDatabase = content.effectDatabase;
    object.AddComponent<TechniquePooling>().dispatcher = engine::HandleOf(update);
    return hub;
}

}  // namespace

ArenaStage BuildArenaStage(engine::World& world, const content::ContentSet& content) {
    // A world without the template is accepted and goes on without creating the static hub.
    if (world.HasTemplate(StaticComponents::kTemplateName)) StaticComponents::Instance(world);
    ConfigureArenaLayers(engine::PhysicsWorld::Of(world));
    ArenaComponents& hub = BuildArenaHub(world, content);
    PlayerCamera& camera = BuildPlayerCamera(world, content.arena.camera);
    hub.playerCamera = engine::HandleOf(camera);
    RegisterSceneryTemplates(world, content.arena);
    // The input handle is dereferenced untested because BuildArenaHub has just filled it.
    engine::GameObject& controls =
        BuildOnScreenControls(world, *hub.GlobalInput.Get(), content.onScreenControls);
    HUD& hud = BuildMatchHud(world, hub, content, controls);
    hud.GetGameObject().SetActive(false);
    // These are plain references, valid only as long as the world keeps the objects.
    return {hub, camera, hud};
}

}  // namespace scenes
