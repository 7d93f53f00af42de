// The power-up selection before a spawn: the owned power-ups in the item window, and the one
// equipped becomes the customization's power-up for the next life (used up when the respawn
// request leaves).
#pragma once

#include <functional>
#include <vector>

#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"

class BaseInventoryItem;
class BaseInventoryWindow;
class CustomizationManager;
class Inventory;

namespace engine {
class World;
}

class GenericInventory : public engine::Component {
public:
    engine::Handle<BaseInventoryWindow> _baseInventory;
    std::vector<const BaseInventoryItem*> data;
    const BaseInventoryItem* selectedData = nullptr;
    std::function<void()> onCloseEvent;
    // The hub's, set by the builder.
    engine::Handle<Inventory> inventory;
    engine::Handle<CustomizationManager> customization;
    TextTable texts;

    // Opens the selection; `onClose` runs once it has closed.
    void Request(std::function<void()> onClose);
    void OnChoice(int index);
    void OnApply();
    void OnClose();
};

// The selection over an item window of its own, built closed.
GenericInventory& BuildGenericInventory(engine::World& world);
