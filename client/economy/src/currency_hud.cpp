/*
 * Writes current balances into the menu's labels when UpdateGUI is called; it does not follow
 * balance changes by itself.
 */
#include "client/economy/currency_hud.h"

#include <string>

#include "client/economy/coin_manager.h"
#include "client/frame/static_components.h"
#include "engine/text.h"

void CurrencyHUD::UpdateGUI() {
    Refresh(nullptr);
}

void CurrencyHUD::UpdateGUI(CoinType type) {
    Refresh(&type);
}

void CurrencyHUD::Refresh(const CoinType* only) {
    // An assigned manager takes precedence over the hub's. With neither present, the labels keep
    // their old text.
    CoinManager* manager = coins.Get();
    if (!manager) {
        StaticComponents* hub = StaticComponents::instance.Get();
        manager = hub ? hub->coinManager.Get() : nullptr;
    }
    if (!manager) return;
    for (const CurrencySlot& slot : data) {
        // A null filter means all slots are refreshed.
        if (only && slot.type != *only) continue;
        engine::Text* label = slot.value_text.Get();
        if (!label) continue;
        for (const CoinData& coin : manager->Data()) {
            if (coin.Type() == slot.type) label->SetText(std::to_string(coin.Value().GetValue()));
        }
    }
}
