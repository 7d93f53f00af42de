/*
 * Pays rewards out through the service hub: Reward runs the Grant of the reward's kind, then the
 * caller's callback. Currency, experience and items go to the hub's managers, while characters,
 * transformation levels and licences are written to the encrypted store of the hub's world. If the
 * hub or the part needed is missing, Grant returns without paying, yet the callback still runs.
 */
#include "client/progression/reward.h"

#include <spdlog/spdlog.h>

#include "client/economy/coin_manager.h"
#include "client/economy/inventory.h"
#include "client/frame/static_components.h"
#include "client/progression/experience_manager.h"
#include "client/records/customization_database.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

void Refresh(const std::function<void()>& hook) {
    if (hook) hook();
}

StaticComponents* Hub() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub) spdlog::warn("reward paid without the service hub");
    return hub;
}

// The unlocks a reward grants are stored in the hub's world.
engine::EncryptedPreferences* UnlockStore() {
    StaticComponents* hub = Hub();
    engine::Storage* storage = hub ? hub->GetWorld().FindService<engine::Storage>() : nullptr;
    if (hub && !storage) spdlog::warn("reward paid without storage");
    return storage ? &storage->Encrypted() : nullptr;
}

}  // namespace

void BaseReward::Reward(const std::function<void()>& callback) const {
    Grant();
    if (callback) callback();
}

void DiamondReward::Grant() const {
    // An amount that fails its check pays nothing and refreshes no label.
    if (!value.IsAuthenticValue()) return;
    StaticComponents* hub = Hub();
    CoinData* coin = hub && hub->coinManager ? hub->coinManager->GetData(coinType) : nullptr;
    if (!coin) {
        spdlog::warn("Coin not found");
        return;
    }
    coin->Increase(value);
    Refresh(RewardRefresh::balances);
}

void ExperienceReward::Grant() const {
    StaticComponents* hub = Hub();
    if (!hub || !hub->Experience) return;
    hub->Experience->IncreaseExperience(value);
    Refresh(RewardRefresh::experience);
}

void BeanReward::Grant() const {
    StaticComponents* hub = Hub();
    // The id registered is that of the linked record, not itemId, so a reward with data unset
    // grants nothing.
    if (!hub || !hub->Inventory || !data) return;
    hub->Inventory->Register(data->id);
}

void CharacterReward::Grant() const {
    if (engine::EncryptedPreferences* store = UnlockStore()) store->SetBool(UnlockKey(id), true);
}

void TransformationReward::Grant() const {
    engine::EncryptedPreferences* store = UnlockStore();
    if (!store) return;
    store->SetInt(LevelKey(id), transformation);
    // Hub() can be dereferenced unchecked because UnlockStore returns a store only when the hub
    // exists.
    if (Hub()->GetWorld().ActiveScene().name == "Loja") Refresh(RewardRefresh::characterStore);
}

void LicenseReward::Grant() const {
    if (engine::EncryptedPreferences* store = UnlockStore()) {
        store->SetBool(CustomizationDatabase::LicenceKey(type, id), true);
    }
}
