/*
 * Runs the bean bar of one fighter: the beans on offer, the selected one and its buttons. Init has
 * to come first, as it ties the bar to a fighter and loads the beans from the inventory. Change
 * moves the selection on, and Use takes the bean out of both the bar and the inventory before
 * applying it.
 */
#include "client/arena/gameplay_inventory.h"

#include <spdlog/spdlog.h>

#include "client/arena/arena_components.h"
#include "client/arena/match_configuration_ui.h"
#include "client/fighter/base_player_instance.h"
#include "client/fighter/inventory_item_effect.h"
#include "client/frame/static_components.h"

void GameplayInventory::Init(BasePlayerInstance& fighter) {
    fighter_ = engine::HandleOf(fighter);
    index = 0;
    if (::Inventory* owned = Owned()) healthData.Configure(*owned);
    MatchConfigurationUI* hud = Hud();
    if (!hud) return;
    if (healthData.Data().empty()) {
        hud->ResetBean();
        return;
    }
    hud->InitBean(*healthData.GetData(0), static_cast<int>(healthData.Data().size()));
}

void GameplayInventory::Change() {
    if (healthData.Data().empty()) return;
    // Wraps to the start: with 3 entries, index 2 becomes (2 + 1) % 3 = 0. The check above also
    // keeps this from being a modulo by zero.
    index = (index + 1) % healthData.Data().size();
    UpdateUI();
}

void GameplayInventory::UpdateUI() {
    const HealthInventoryItem* bean = healthData.GetData(index);
    if (MatchConfigurationUI* hud = Hud()) hud->UpdateBeanIcon(bean ? bean->gameplayIcon : "");
}

void GameplayInventory::Use() {
    const HealthInventoryItem* bean = healthData.GetData(index);
    if (!bean) {
        spdlog::warn("Trying to use a null object");
        return;
    }
    BasePlayerInstance* fighter = fighter_.Get();
    ::Inventory* owned = Owned();
    // A bean taken from the inventory with nobody to drink it would be lost.
    if (!fighter || !owned) {
        spdlog::warn("bean bar: no fighter or inventory to use the bean with");
        return;
    }
    healthData.RemoveData(index);
    owned->Decrease(bean->id);
    ConfigureItem(*bean, *fighter);
    // The removal may have left the index past the end, so the selection returns to the first
    // entry before the icon is redrawn.
    index = 0;
    UpdateUI();
    MatchConfigurationUI* hud = Hud();
    if (!hud) return;
    // With one entry left there is nothing to switch to, though it can still be used; with none
    // left both buttons go off.
    if (healthData.Data().size() == 1) hud->EnableBeanSwitchButton(ButtonState::Disabled);
    if (healthData.Data().empty()) {
        hud->EnableBeanSwitchButton(ButtonState::Disabled);
        hud->EnableBeanExecuteButton(ButtonState::Disabled);
    }
}

::Inventory* GameplayInventory::Owned() const {
    // The component's own inventory goes before the hub's. Init and Use both ask here, so beans
    // are loaded from and taken out of the same source as long as neither changes.
    if (::Inventory* own = inventory.Get()) return own;
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->Inventory.Get() : nullptr;
}

MatchConfigurationUI* GameplayInventory::Hud() {
    ArenaComponents* hub = ArenaComponents::instance.Get();
    return hub ? hub->MatchUI.Get() : nullptr;
}
