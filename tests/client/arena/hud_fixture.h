// The match HUD built from the authored layout beside the fighter tests' local fighter,
// which pushes its bars, buttons and look to it; the player's inventory in a data folder of
// the test's own.
#pragma once

#include "client/arena/arena_components.h"
#include "client/arena/gameplay_hud.h"
#include "client/arena/gameplay_inventory.h"
#include "client/arena/hud.h"
#include "client/arena/match_configuration_ui.h"
#include "client/arena/match_hud_builder.h"
#include "client/economy/inventory.h"
#include "client/fighter/controller_technique.h"
#include "client/fighter/global_input.h"
#include "client/fighter/on_screen_controls.h"
#include "client/fighter/player_configuration.h"
#include "engine/button.h"
#include "engine/resources.h"
#include "engine/ui_image.h"
#include "fighter/fighter_fixture.h"
#include "support/test_data_dir.h"

namespace hud_test {

// The sprite an image shows, or "hidden" when it is switched off or shows none.
inline std::string Picture(const engine::Handle<engine::UiImage>& image) {
    if (!image || !image->Enabled() || !image->sprite) return "hidden";
    return image->sprite->name;
}

class HudTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR, SKYFRAY_SOURCE_ASSETS_DIR});
        ProvideStorage(world);
        engine::GameObject& arena = world.CreateObject("Arena Components");
        hub = &arena.AddComponent<ArenaComponents>();
        input = &arena.AddComponent<GlobalInput>();
        inventory = &arena.AddComponent<Inventory>();
        inventory->database = &content.customDatabase;
        engine::GameObject& controls =
            BuildOnScreenControls(world, *input, content.onScreenControls);
        hud = &BuildMatchHud(world, *hub, content, controls);
        hub->GameplayInventory->inventory = engine::HandleOf(*inventory);
        fighter->arena.hud.Set(hud);
        // The assembly's technique controller, in place of the fixture's recorder.
        fighter->_controllerTechniques =
            fighter->GetGameObject().GetComponent<ControllerTechnique>();
    }

    MatchConfigurationUI& Ui() { return *hub->MatchUI.Get(); }
    GenericSwitchData& Beans() { return Ui().beanSwitchData; }
    bool Interactable(const engine::Handle<engine::Button>& button) { return button->interactable; }
    // The fighter as the arena would configure it from its announcement.
    void Configure(const std::string& announcement) {
        fighter->Configuration()->Configure("Kaio", "NT", announcement, "[]", 4, 0);
    }

    const content::ContentSet& content = testsupport::AuthoredContent();
    fighter_test::FighterFixture f;
    engine::World& world = f.world;
    PlayerInstance* fighter = f.fighter;
    ArenaComponents* hub = nullptr;
    GlobalInput* input = nullptr;
    Inventory* inventory = nullptr;
    HUD* hud = nullptr;
};

}  // namespace hud_test
