// A run of the game that starts at one menu scene: the authored content, the hub made and
// started from its template, the interface atlas and the game's texts, a 1920x1080 screen.
#pragma once

#include <filesystem>

#include "client/content/content_set.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/scenes/game_scene.h"
#include "engine/resources.h"
#include "engine/sprite_library.h"
#include "engine/world.h"
#include "support/test_data_dir.h"
#include "support/ui_driver.h"

namespace testsupport {

class MenuSceneTest : public DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        engine::Resources::SetRoots({SKYFRAY_SOURCE_ASSETS_DIR});
        engine::SpriteLibrary::Of(world).AddAtlas(std::filesystem::path(SKYFRAY_BUILD_SHARE_DIR) /
                                                  "art" / "ui.atlas.json");
        ProvideStorage(world);
        world.SetScreenSize({1920, 1080});
        RegisterStaticComponentsTemplate(world, AuthoredContent());
        hub = StaticComponents::Instance(world);
        world.Frame(UiDriver::kFrame);  // the hub starts: balances and experience load
    }
    // Builds the scene now, as the scene load would.
    template <class Build>
    void Load(const char* name, int index, Build build) {
        world.RegisterScene(name, index, build);
        world.LoadSceneNow(index);
    }
    // The main menu, started.
    void LoadGameScene() {
        Load("Game", 5, [](engine::World& w) {
            scenes::BuildGameScene(w, AuthoredContent().configuracaoKavo);
        });
        ui.Run(0.1f);
    }
    // Presses the button and waits for the window it opens.
    void OpenWindow(const char* button, const char* panel) {
        ui.Click(button);
        ui.Run(0.5f);
        ASSERT_TRUE(ui.Shown(panel));
    }

    engine::World world;
    StaticComponents* hub = nullptr;
    UiDriver ui{world};
};

}  // namespace testsupport
