// The bean bar of the match HUD: the kinds of bean the player owns, one shown at a time on
// the HUD's item pair, cycled and used on the local fighter. A kind used in this life stays
// out of the bar until it is filled again.
#pragma once

#include <cstddef>

#include "client/economy/inventory.h"
#include "client/records/inventory_item.h"
#include "engine/component.h"
#include "engine/handle.h"

class BasePlayerInstance;
class MatchConfigurationUI;

class GameplayInventory : public engine::Component {
public:
    // Fills the bar with the owned beans, for the fighter that uses them.
    void Init(BasePlayerInstance& fighter);
    void Change();
    void Use();
    void UpdateUI();

    GenericInventoryManager<HealthInventoryItem> healthData;
    size_t index = 0;
    // The service hub's when unset.
    engine::Handle<::Inventory> inventory;

private:
    ::Inventory* Owned() const;
    static MatchConfigurationUI* Hud();

    engine::Handle<BasePlayerInstance> fighter_;
};
