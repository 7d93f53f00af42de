#include "client/scenes/scenes.h"

#include "client/frame/loading.h"
#include "client/frame/static_components.h"
#include "client/records/configuracao_kavo.h"
#include "client/scenes/gdpr_scene.h"
#include "engine/world.h"

namespace scenes {
namespace {

// A scene whose content arrives with its subsystem: a named root object, nothing more.
engine::SceneBuilder Placeholder(const char* name) {
    return [name](engine::World& world) { world.CreateObject(name); };
}

void BuildLoading(engine::World& world) {
    if (world.HasTemplate(StaticComponents::kTemplateName)) StaticComponents::Instance(world);
    world.CreateObject(kLoading).AddComponent<loading>();
}

}  // namespace

void RegisterScenes(engine::World& world, const ConfiguracaoKavo& game) {
    world.RegisterScene(kLoading, 0, BuildLoading);
    world.RegisterScene(kStart, 1, Placeholder(kStart));
    world.RegisterScene(kMultiplayer, 2, Placeholder(kMultiplayer));
    world.RegisterScene(kGdpr, 3, [privacy = game.webAddresses.privacyPolicy](engine::World& w) {
        BuildGdprScene(w, privacy);
    });
    world.RegisterScene(kCadastro, 4, Placeholder(kCadastro));
    world.RegisterScene(kGame, 5, Placeholder(kGame));
    world.RegisterScene(kLoja, 6, Placeholder(kLoja));
}

}  // namespace scenes
