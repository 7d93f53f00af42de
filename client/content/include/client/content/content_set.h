// Every authored record of the game, loaded once from the data folder. Records point at
// one another, so a content set never moves; it outlives the worlds that use it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/economy/coin_manager.h"
#include "client/progression/reward.h"
#include "client/records/arena_settings.h"
#include "client/records/character.h"
#include "client/records/color_database.h"
#include "client/records/configuracao_kavo.h"
#include "client/records/customization_database.h"
#include "client/records/effect_property.h"
#include "client/records/hud_layout.h"
#include "client/records/inventory_item.h"
#include "client/records/item_info.h"
#include "client/records/key_bindings.h"
#include "client/records/kill_rewards.h"
#include "client/records/lobby_settings.h"
#include "client/records/map_list.h"
#include "client/records/melee_property.h"
#include "client/records/mission.h"
#include "client/records/on_screen_control.h"
#include "client/records/others.h"
#include "client/records/sign_in_settings.h"
#include "client/records/technique_property.h"
#include "client/records/upgrade.h"

namespace content {

// Configuration of the service hub itself.
// The hub's sound: clip names under sound/, effects by the number the game plays them by
// (an empty name leaves that number silent).
struct HubSound {
    std::string menuMusic;
    std::string battleMusic;
    std::vector<std::string> effects;
};

struct HubSettings {
    bool Customize = true;
    int inventoryDefaultValue = 1;  // the unit of every inventory registration and use
    HubSound sound;
};

// The animation triggers the fighter's own controllers set, and the combo's timing.
struct FighterTriggers {
    std::string jumpPrefix;                 // followed by the jump's number from 1
    std::vector<MeleeProperty> comboSteps;  // melee steps, in combo order
};

struct ContentSet {
    ContentSet() = default;
    ContentSet(const ContentSet&) = delete;
    ContentSet& operator=(const ContentSet&) = delete;

    std::deque<ColorDatabase> palettes;
    std::deque<EffectProperty> effects;
    std::vector<EffectData> effectDatabase;
    std::deque<TechniqueProperty> techniqueProperties;
    std::vector<std::unique_ptr<BaseInventoryItem>> items;
    CustomizationDatabase customDatabase;
    std::vector<std::unique_ptr<BaseReward>> rewards;
    MissionDatabase missionDatabase;
    std::deque<GlobalAPI::CharacterDatabase> characterDatabase;
    MapList mapList;
    Others others;
    std::vector<CoinData> coins;
    std::vector<CoinChoiceObject> coinChoices;
    std::deque<Upgrade> upgrades;
    BadgeDatabase badges;
    ConfiguracaoKavo configuracaoKavo;
    HubSettings hub;
    LobbySettings lobby;
    FighterTriggers fighter;
    SignInSettings signIn;
    KeyBindings keyBindings;
    std::vector<OnScreenControl> onScreenControls;
    HudLayout hud;
    KillRewards kills;
    ArenaSettings arena;

    // Every character of the catalogue, in search order.
    std::vector<const GlobalAPI::Character*> Characters() const;
    const GlobalAPI::Character* FindCharacter(const std::string& id) const;
};

}  // namespace content
