// The balance labels of a menu: each slot shows one currency's balance as a whole number.
#pragma once

#include <vector>

#include "client/records/coin_type.h"
#include "engine/component.h"
#include "engine/handle.h"

class CoinManager;

namespace engine {
class Text;
}

struct CurrencySlot {
    CoinType type = CoinType::Yellow;
    engine::Handle<engine::Text> value_text;  // may be left unset
};

class CurrencyHUD : public engine::Component {
public:
    std::vector<CurrencySlot> data;
    // The hub's when unset.
    engine::Handle<CoinManager> coins;

    void UpdateGUI();
    void UpdateGUI(CoinType type);

private:
    void Refresh(const CoinType* only);
};
