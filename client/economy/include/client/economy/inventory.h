// How many of each consumable item the player owns, written through to the encrypted
// store as [{"Id":n,"Value":n}, ...] in the order the items were first obtained.
#pragma once

#include <vector>

#include "client/frame/easy_int.h"
#include "client/records/inventory_item.h"
#include "engine/component.h"

class CustomizationDatabase;

struct InventoryData {
    int Id = 0;
    int Value = 0;
    const BaseInventoryItem* Item = nullptr;  // attached at load, not stored
};

class Inventory : public engine::Component {
public:
    static constexpr const char* kStorageKey = "inventoryData";

    void Load();
    void Save() const;
    void Register(int itemId);
    void Decrease(int itemId);
    const InventoryData* GetInventoryData(int itemId) const;
    bool AlreadyRegistred(int itemId) const { return GetInventoryData(itemId) != nullptr; }
    // For each type in order, the items of that type in list order.
    std::vector<const BaseInventoryItem*> GetInventory(
        const std::vector<InventoryItemType>& types) const;
    template <class T>
    std::vector<const T*> FilterInventory() const {
        std::vector<const T*> found;
        for (const InventoryData& entry : inventoryData) {
            if (const auto* item = dynamic_cast<const T*>(entry.Item)) found.push_back(item);
        }
        return found;
    }

    std::vector<InventoryData> inventoryData;
    EasyTool::EasyInt defaultValue{1};
    const CustomizationDatabase* database = nullptr;
};

// A typed view of the owned items of one kind.
template <class T>
class GenericInventoryManager {
public:
    void Configure(const Inventory& inventory) { _data = inventory.FilterInventory<T>(); }
    const std::vector<const T*>& Data() const { return _data; }
    const T* GetData(size_t index) const { return index < _data.size() ? _data[index] : nullptr; }
    void RemoveData(size_t index) {
        if (index < _data.size()) _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
    }

private:
    std::vector<const T*> _data;
};
