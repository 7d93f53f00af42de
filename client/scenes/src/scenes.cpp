/*
 * Tells the engine's world which function builds each scene, by name and index. Registration
 * builds nothing itself: the world keeps the builders and runs them when a scene is loaded.
 */
#include "client/scenes/scenes.h"

#include "client/content/content_set.h"
#include "client/frame/loading.h"
#include "client/frame/static_components.h"
#include "client/records/configuracao_kavo.h"
#include "client/scenes/cadastro_scene.h"
#include "client/scenes/game_scene.h"
#include "client/scenes/gdpr_scene.h"
#include "client/scenes/multiplayer_scene.h"
#include "client/scenes/start_scene.h"
#include "engine/world.h"

namespace scenes {
namespace {

// A scene whose content arrives with its subsystem: a named root object, nothing more.
engine::SceneBuilder Placeholder(const char* name) {
    // The lambda keeps the bare pointer, so the name must live as long as the registration, as a
    // string constant does.
    return [name](engine::World& world) { world.CreateObject(name); };
}

// The hub is asked for before the loading component is added, so that component can already find
// it. A world without the hub's template still gets a loading scene.
void BuildLoading(engine::World& world) {
    if (world.HasTemplate(StaticComponents::kTemplateName)) StaticComponents::Instance(world);
    world.CreateObject(kLoading).AddComponent<loading>();
}

}  // namespace

// Most builders capture the content by reference and run long after this returns, so the content
// set must outlive the world's use of them. The privacy address is the exception: it is copied
// into its lambda.
void RegisterScenes(engine::World& world, const content::ContentSet& content) {
    const ConfiguracaoKavo& game = content.configuracaoKavo;
    world.RegisterScene(kLoading, 0, BuildLoading);
    world.RegisterScene(kStart, kStartIndex, [&content](engine::World& w) {
        BuildStartScene(w, content.configuracaoKavo, content.signIn);
    });
    world.RegisterScene(kMultiplayer, kMultiplayerIndex,
                        [&content](engine::World& w) { BuildMultiplayerScene(w, content); });
    world.RegisterScene(kGdpr, 3, [privacy = game.webAddresses.privacyPolicy](engine::World& w) {
        BuildGdprScene(w, privacy);
    });
    world.RegisterScene(kCadastro, 4, [&content](engine::World& w) {
        BuildCadastroScene(w, content.configuracaoKavo, content.signIn);
    });
    world.RegisterScene(
        kGame, 5, [&content](engine::World& w) { BuildGameScene(w, content.configuracaoKavo); });
    world.RegisterScene(kLoja, 6, Placeholder(kLoja));
}

}  // namespace scenes
