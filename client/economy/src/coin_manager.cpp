/*
 * Changes a currency balance in memory and writes the new value to the encrypted store in the same
 * call. CoinManager::Load must come first, since it gives each coin its store and device key, and
 * Save insists on having a store.
 */
#include "client/economy/coin_manager.h"

#include "base/check.h"
#include "engine/storage.h"
#include "engine/world.h"

bool CoinData::Compare(bool& insufficient, const EasyTool::EasyInt& price) const {
    // An exact match is enough: a balance of 100 covers a price of 100 and sets the flag to false.
    bool enough = value.GetValue() >= price.GetValue();
    insufficient = !enough;
    return enough;
}

void CoinData::Increase(const EasyTool::EasyInt& amount) {
    value.IncreaseValue(amount);
    Save();
}

void CoinData::Increase(std::string_view amount) {
    value.IncreaseValue(amount);
    Save();
}

void CoinData::Decrease(const EasyTool::EasyInt& amount) {
    value.DecreaseValue(amount);
    Save();
}

void CoinData::SetValue(const EasyTool::EasyInt& amount) {
    value.SetValue(amount);
    Save();
}

std::string CoinData::StorageKey() const {
    return property.cryptoKey + key + std::string(EnumName(type));
}

void CoinData::Save() const {
    // A balance changes only once it has been read from its store.
    CHECK(store_ != nullptr);
    store_->SetInt(StorageKey(), value.GetValue());
}

void CoinData::Load(engine::EncryptedPreferences& store, const std::string& deviceKey) {
    store_ = &store;
    // StorageKey includes this key, so it must be set before the balance is read.
    key = deviceKey;
    value.SetValue(store_->GetInt(StorageKey()));
}

// The pointer refers into the data vector and is invalidated if that vector reallocates; null
// means no coin has this type.
CoinData* CoinManager::GetData(CoinType type) {
    for (CoinData& coin : data) {
        if (coin.type == type) return &coin;
    }
    return nullptr;
}

void CoinManager::Load(const std::string& deviceKey) {
    engine::EncryptedPreferences& store = GetWorld().Service<engine::Storage>().Encrypted();
    for (CoinData& coin : data) {
        coin.Load(store, deviceKey);
    }
}
