#include "client/scenes/scenes.h"

#include "client/frame/configuracao_kavo.h"
#include "client/frame/loading.h"
#include "client/frame/static_components.h"
#include "client/scenes/gdpr_scene.h"
#include "engine/world.h"

namespace scenes {
namespace {

// A scene whose content arrives with its subsystem: a named root object, nothing more.
void BuildPlaceholder(engine::World& world, const char* name) {
    world.CreateObject(name);
}

void BuildLoading(engine::World& world) {
    if (world.HasTemplate(StaticComponents::kTemplateName)) StaticComponents::Instance();
    world.CreateObject(kLoading).AddComponent<loading>();
}

}  // namespace

void RegisterScenes(engine::World& world, const ConfiguracaoKavo& game) {
    world.RegisterScene(kLoading, 0, BuildLoading);
    world.RegisterScene(kStart, 1, [](engine::World& w) { BuildPlaceholder(w, kStart); });
    world.RegisterScene(kMultiplayer, 2,
                        [](engine::World& w) { BuildPlaceholder(w, kMultiplayer); });
    world.RegisterScene(kGdpr, 3, [privacy = game.webAddresses.privacyPolicy](engine::World& w) {
        BuildGdprScene(w, privacy);
    });
    world.RegisterScene(kCadastro, 4, [](engine::World& w) { BuildPlaceholder(w, kCadastro); });
    world.RegisterScene(kGame, 5, [](engine::World& w) { BuildPlaceholder(w, kGame); });
    world.RegisterScene(kLoja, 6, [](engine::World& w) { BuildPlaceholder(w, kLoja); });
}

}  // namespace scenes
