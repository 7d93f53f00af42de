/*
 * Lets the player pick one owned power-up in a shared item window and puts the choice into the
 * customization data. Request fills the window and hands it callbacks, which lead back into
 * OnChoice, OnApply and OnClose. OnChoice records the selection that OnApply later reads, so a
 * choice has to come before an apply. The caller's close callback waits in onCloseEvent until the
 * window has closed.
 */
#include "client/stores/generic_inventory.h"

#include <spdlog/spdlog.h>

#include <string>
#include <utility>

#include "client/appearance/customization_manager.h"
#include "client/economy/inventory.h"
#include "client/frame/static_components.h"
#include "client/stores/base_inventory_window.h"
#include "engine/game_object.h"
#include "engine/world.h"

void GenericInventory::Request(std::function<void()> onClose) {
    BaseInventoryWindow* window = _baseInventory.Get();
    const Inventory* owned = inventory.Get();
    // The caller may be waiting for its callback, so it runs at once when nothing can be opened.
    // With both parts absent, the log names the window.
    if (!window || !owned) {
        spdlog::warn("param not found: the power-up selection has no {}",
                     window ? "inventory" : "window");
        if (onClose) onClose();
        return;
    }
    onCloseEvent = std::move(onClose);
    // Dropped along with the old list, so that OnApply cannot act on a choice from an earlier
    // request.
    selectedData = nullptr;
    data = owned->GetInventory({InventoryItemType::PowerUP});
    window->ClearPurchaseButton();
    // Entry 0 is chosen as the window opens: the list starts on its first page.
    window->ResetIndex();
    // The callbacks hold a handle rather than `this`, and each tests it first, because the window
    // may call after this component is destroyed.
    const auto self = engine::HandleOf(*this);
    window->Configure(
        data,
        [self](int index) {
            if (self) self->OnChoice(index);
        },
        [self] {
            if (self) self->OnClose();
        },
        [self] {
            if (self) self->OnApply();
        });
    // After Configure, which titles every item window as the shop.
    window->ConfigureTittle(texts.Get(GetWorld(), "weaponSelection"));
    window->ResetUI();
    // An empty list says why nothing can be equipped.
    window->Feedback(data.empty() ? texts.Get(GetWorld(), "noPowerUps") : std::string());
    if (data.empty()) {
        window->EnableApplyButton(false);
        window->Open();
        return;
    }
    window->Open([self] {
        if (self) self->OnChoice(0);
    });
}

void GenericInventory::OnChoice(int index) {
    // The sign is tested before the cast, since -1 as size_t would be a huge number. With an empty
    // list even index 0 stops here.
    if (index < 0 || static_cast<size_t>(index) >= data.size()) return;
    selectedData = data[static_cast<size_t>(index)];
    const Inventory* owned = inventory.Get();
    const InventoryData* entry = owned ? owned->GetInventoryData(selectedData->id) : nullptr;
    BaseInventoryWindow* window = _baseInventory.Get();
    if (!entry) {
        spdlog::error("Error: inventoryData NULL");
        return;
    }
    if (!window) return;
    window->ConfigureUI(*selectedData);
    window->ConfigureValue(entry->Value);
    window->ConfigurePurchaseButton(texts.Get(GetWorld(), "equip"));
}

void GenericInventory::OnApply() {
    const Inventory* owned = inventory.Get();
    // Ownership is asked again at this point because the inventory may have changed since the
    // choice. On failure the window stays open and nothing is inserted.
    if (!selectedData || !owned || !owned->AlreadyRegistred(selectedData->id)) {
        spdlog::error("Error: inventoryData NULL");
        return;
    }
    if (CustomizationManager* look = customization.Get()) {
        look->InsertIntoCustomData(selectedData->id);
    }
    OnClose();
}

void GenericInventory::OnClose() {
    BaseInventoryWindow* window = _baseInventory.Get();
    if (!window) return;
    window->Close([self = engine::HandleOf(*this)] {
        // Once, however often the window was asked to close meanwhile.
        if (self) {
            // The member is emptied before the call, so a callback that starts a new Request can
            // store its own close callback without losing it afterwards.
            if (auto closed = std::exchange(self->onCloseEvent, nullptr)) closed();
        }
    });
}

GenericInventory& BuildGenericInventory(engine::World& world) {
    BaseInventoryWindow& window = BuildBaseInventoryWindow(world, "Items");
    auto& selection = window.GetGameObject().AddComponent<GenericInventory>();
    selection._baseInventory = engine::HandleOf(window);
    selection.texts = window.texts;
    // Without the hub the inventory handle stays unset, and Request then takes its early exit.
    if (StaticComponents* hub = StaticComponents::instance.Get()) {
        selection.inventory = hub->Inventory;
        selection.customization = hub->CustomizationManager;
    }
    return selection;
}
