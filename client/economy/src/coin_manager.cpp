#include "client/economy/coin_manager.h"

#include "engine/storage.h"

bool CoinData::Compare(bool& insufficient, const EasyTool::EasyInt& price) const {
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
    engine::Storage::Current().Encrypted().SetInt(StorageKey(), value.GetValue());
}

void CoinData::Load(const std::string& deviceKey) {
    key = deviceKey;
    value.SetValue(engine::Storage::Current().Encrypted().GetInt(StorageKey()));
}

CoinData* CoinManager::GetData(CoinType type) {
    for (CoinData& coin : data) {
        if (coin.type == type) return &coin;
    }
    return nullptr;
}

void CoinManager::Load(const std::string& deviceKey) {
    for (CoinData& coin : data)
        coin.Load(deviceKey);
}
