/*
 * Starts the hub's managers in two phases: Awake initialises the profile, then Start settles the
 * key and the settings before the other managers load. Both look the hub up on their own object,
 * and a manager the hub has no handle for is not loaded.
 */
#include "client/hub/hub_startup.h"

#include <spdlog/spdlog.h>

#include "client/appearance/customization_manager.h"
#include "client/economy/coin_manager.h"
#include "client/economy/inventory.h"
#include "client/frame/static_components.h"
#include "client/progression/experience_manager.h"
#include "client/progression/global_mission_manager.h"
#include "client/stores/user_data.h"
#include "client/ui/player_settings.h"
#include "engine/game_object.h"
#include "engine/storage.h"
#include "engine/world.h"

void HubStartup::Awake() {
    StaticComponents* hub = GetGameObject().GetComponent<StaticComponents>();
    if (!hub) {
        spdlog::error("hub start-up without a hub");
        return;
    }
    if (hub->UserData) hub->UserData->Init();
}

void HubStartup::Start() {
    StaticComponents* hub = GetGameObject().GetComponent<StaticComponents>();
    if (!hub) return;
    auto& store = GetWorld().Service<engine::Storage>().Encrypted();
    // A stored key is reused, so later runs load with the same one; only a first run draws and
    // saves it.
    if (store.HasKey(kKey)) {
        hub->key = store.GetString(kKey);
    } else {
        // The bound passed is one past kKeyMax, so that 999999999 itself can be drawn.
        hub->key = std::to_string(GetWorld().GetRandom().Range(kKeyMin, kKeyMax + 1));
        store.SetString(kKey, hub->key);
    }
    GetWorld().Settings().vSyncCount = 0;
    GetWorld().Settings().targetFrameRate = 60;
    // The player's own cap, levels and display mode, when they chose them.
    PlayerSettings::Read(GetWorld().Service<engine::Storage>().Plain())
        .Apply(GetWorld(), hub->soundManager.Get());
    // Needs the key, so it must stay after the branch that reads or draws it.
    if (hub->coinManager) hub->coinManager->Load(hub->key);
    if (hub->Mission) hub->Mission->Load();
    if (hub->Experience) hub->Experience->Load();
    if (hub->Inventory) hub->Inventory->Load();
    if (hub->Customize && hub->CustomizationManager) hub->CustomizationManager->Init();
}
