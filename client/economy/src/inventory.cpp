/*
 * Keeps the list of owned items and stores it as JSON under a single key. Load fills the list and
 * attaches database records, so the database must be set before it; Register and Decrease change
 * an entry by defaultValue and save the whole list.
 */
#include "client/economy/inventory.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "client/records/customization_database.h"
#include "engine/storage.h"
#include "engine/world.h"

void Inventory::Load() {
    std::string text = GetWorld().Service<engine::Storage>().Encrypted().GetString(kStorageKey);
    if (text.empty()) return;
    std::vector<InventoryData> loaded;
    try {
        for (const auto& entry : nlohmann::json::parse(text)) {
            InventoryData owned{entry.at("Id").get<int>(), entry.at("Value").get<int>(), nullptr};
            // Items no longer in the database are dropped.
            owned.Item = database ? database->GetInventoryItem(owned.Id) : nullptr;
            if (owned.Item) loaded.push_back(owned);
        }
    } catch (const std::exception& e) {
        // Keep the stored text untouched: the next Save only happens after a change.
        spdlog::error("inventoryData unreadable, starting empty: {}", e.what());
        return;
    }
    // Reached only if the whole text was readable; one malformed entry discards those parsed
    // before it and leaves the current list as it was.
    inventoryData = std::move(loaded);
}

void Inventory::Save() const {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const InventoryData& entry : inventoryData) {
        // Each inner pair starts with a string, so the library builds an object from them, and the
        // ordered type keeps Id ahead of Value.
        array.push_back({{"Id", entry.Id}, {"Value", entry.Value}});
    }
    GetWorld().Service<engine::Storage>().Encrypted().SetString(kStorageKey, array.dump());
}

void Inventory::Register(int itemId) {
    // The cast is legal because the entry belongs to this non-const object's own list.
    if (auto* owned = const_cast<InventoryData*>(GetInventoryData(itemId))) {
        if (defaultValue.IsAuthenticValue()) owned->Value += defaultValue.GetValue();
        Save();
        return;
    }
    const BaseInventoryItem* item = database ? database->GetInventoryItem(itemId) : nullptr;
    if (!item) {
        spdlog::warn("Item not found on database");
        return;
    }
    inventoryData.push_back({itemId, defaultValue.GetValue(), item});
    Save();
}

void Inventory::Decrease(int itemId) {
    for (size_t i = 0; i < inventoryData.size(); ++i) {
        if (inventoryData[i].Id != itemId) continue;
        inventoryData[i].Value -= defaultValue.GetValue();
        // An entry that reaches zero is removed, so AlreadyRegistred turns false: with a step of
        // 1, a Value of 1 drops to 0 and goes. Erasing shifts the later indexes, but the loop
        // returns right after.
        if (inventoryData[i].Value <= 0) {
            inventoryData.erase(inventoryData.begin() + static_cast<std::ptrdiff_t>(i));
        }
        Save();
        return;
    }
    spdlog::warn("Not found");
}

const InventoryData* Inventory::GetInventoryData(int itemId) const {
    for (const InventoryData& entry : inventoryData) {
        if (entry.Id == itemId) return &entry;
    }
    return nullptr;
}

std::vector<const BaseInventoryItem*> Inventory::GetInventory(
    const std::vector<InventoryItemType>& types) const {
    std::vector<const BaseInventoryItem*> found;
    // The order of the requested types decides the result order, and a type listed twice yields
    // its items twice.
    for (InventoryItemType type : types) {
        for (const InventoryData& entry : inventoryData) {
            if (entry.Item && entry.Item->type == type) found.push_back(entry.Item);
        }
    }
    return found;
}
