// The four currencies: balances held as protected numbers and written through to the
// encrypted store under a key that includes the installation key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/frame/easy_int.h"
#include "client/records/coin_type.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class EncryptedPreferences;
}

struct CoinProperty {
    int id = 0;
    std::string cryptoKey;  // per-currency prefix of the storage key
    std::string icon;
    engine::Color Color;
};

class CoinData {
public:
    const std::string& Name() const { return name; }
    const EasyTool::EasyInt& Value() const { return value; }
    const EasyTool::EasyInt& GetValue() const { return value; }
    const CoinProperty& Property() const { return property; }
    CoinType Type() const { return type; }

    // Whether the balance covers the price; `insufficient` is set to the opposite.
    bool Compare(bool& insufficient, const EasyTool::EasyInt& price) const;
    void Increase(const EasyTool::EasyInt& amount);
    void Increase(std::string_view amount);
    void Decrease(const EasyTool::EasyInt& amount);
    void SetValue(const EasyTool::EasyInt& amount);
    bool IsAuthetic() const { return value.IsAuthenticValue(); }
    void Save() const;
    // Reads the balance of this installation; every change is written to that store from
    // then on.
    void Load(engine::EncryptedPreferences& store, const std::string& deviceKey);
    // cryptoKey + device key + currency name.
    std::string StorageKey() const;

    std::string name;
    EasyTool::EasyInt value;
    CoinProperty property;
    CoinType type = CoinType::Yellow;
    std::string key;

private:
    engine::EncryptedPreferences* store_ = nullptr;
};

class CoinManager : public engine::Component {
public:
    std::vector<CoinData>& Data() { return data; }
    CoinData* GetData(CoinType type);
    void Load(const std::string& deviceKey);

    std::vector<CoinData> data;
};

// An amount of one currency on offer in a choice list.
struct CoinChoiceObject {
    CoinType Type = CoinType::Yellow;
    EasyTool::EasyInt Value;
};
