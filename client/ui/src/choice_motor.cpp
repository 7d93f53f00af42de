/*
 * Shows a list of entries page by page on a fixed set of slots and reports the chosen entry by its
 * index in the whole list. Configure stores the entries, prepares the paging and keeps the
 * matching draw function in onUpdateUI, which a page change calls again. Pages count from 1 while
 * slots and entries count from 0. Both kinds of list share dataCount, dataIndex and DrawPage.
 */
#include "client/ui/choice_motor.h"

#include <spdlog/spdlog.h>

#include <fmt/format.h>
#include <algorithm>

#include "client/records/inventory_item.h"
#include "client/ui/choice_slot.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/sprite_library.h"
#include "engine/text.h"

void ChoiceMotor::Awake() {
    for (size_t i = 0; i < ui.slotData.size(); ++i) {
        ChoiceSlot* slot = ui.slotData[i].Get();
        if (engine::Button* b = slot ? slot->button.Get() : nullptr) {
            // Captures the slot's position, not an entry, because the entry behind it changes with
            // the page. A missing slot is skipped but keeps its number.
            b->onClick.AddListener([this, i] { SelectSlot(static_cast<int>(i)); });
        }
    }
    if (engine::Button* change = ui.changeButton.Get()) {
        change->onClick.AddListener([this] { ChangeSlot(true); });
    }
}

int ChoiceMotor::PageCount() const {
    int n = SlotCount();
    // Rounds up, so 13 entries on 6 slots give (13 + 5) / 6 = 3 pages. An empty list, or one
    // without slots, still has one page.
    return n == 0 ? 1 : std::max(1, (dataCount + n - 1) / n);
}

void ChoiceMotor::Prepare(int count, std::function<void(int)> select) {
    onSelect = std::move(select);
    dataCount = count;
    // Keeps the player on the same page when a list is refreshed, unless it has shrunk: page 3
    // becomes page 1 when only one page is left.
    dataIndex = std::clamp(dataIndex, 1, PageCount());
    // One page needs no page button.
    if (engine::Button* change = ui.changeButton.Get()) {
        change->interactable = count > SlotCount();
        change->GetGameObject().SetActive(count > SlotCount());
    }
}

void ChoiceMotor::Configure(SlotList entries, std::function<void(int)> select) {
    if (initialized) {
        // Every slot is drawn anew, filled or not.
        for (auto& slot : ui.slotData) {
            if (ChoiceSlot* s = slot.Get()) s->Clear();
        }
    } else {
        initialized = true;
    }
    data = std::move(entries);
    Prepare(static_cast<int>(data.size()), std::move(select));
    onUpdateUI = [this] { UpdatePlain(); };
    onUpdateUI();
}

// The items are borrowed, not owned: they must outlive their use here, as each page change reads
// them again.
void ChoiceMotor::Configure(std::vector<const BaseInventoryItem*> items,
                            std::function<void(int)> select) {
    initialized = true;
    inventoryData = std::move(items);
    Prepare(static_cast<int>(inventoryData.size()), std::move(select));
    onUpdateUI = [this] { UpdateInventory(); };
    onUpdateUI();
}

void ChoiceMotor::DrawPage(const std::function<void(ChoiceSlot&, size_t index)>& draw) {
    size_t n = ui.slotData.size();
    // With 6 slots, page 2 starts at entry 6. Slots past the last entry are emptied, so nothing of
    // the previous page stays on them.
    size_t first = static_cast<size_t>(dataIndex - 1) * n;
    for (size_t i = 0; i < n; ++i) {
        ChoiceSlot* slot = ui.slotData[i].Get();
        if (!slot) continue;
        size_t index = first + i;
        if (index < static_cast<size_t>(dataCount)) {
            draw(*slot, index);
            slot->Enable(ui.enableIcon);
        } else {
            slot->Disable(ui.disableIcon);
        }
    }
    if (engine::Text* page = ui.pageText.Get()) {
        page->SetText(PageCount() > 1 ? fmt::format("{} / {}", dataIndex, PageCount()) : "");
    }
}

void ChoiceMotor::UpdatePlain() {
    DrawPage([this](ChoiceSlot& slot, size_t index) {
        const ISlot* entry = data[index].get();
        // A null entry still counts as filled and can be selected; it shows the filled-slot sprite
        // and no text.
        if (!entry) {
            slot.UpdateIcon(ui.enableIcon);
            slot.UpdateDescription({});
            return;
        }
        if (!entry->Icon().empty()) {
            slot.Init(*entry);
        } else {
            slot.UpdateIcon(ui.enableIcon);
            slot.UpdateDescription(entry->Description());
        }
    });
}

void ChoiceMotor::UpdateInventory() {
    DrawPage([this](ChoiceSlot& slot, size_t index) {
        const BaseInventoryItem* item = inventoryData[index];
        // A null item or one without an icon passes no sprite, which switches the slot's image
        // off.
        slot.UpdateIcon(item && !item->Icon().empty()
                            ? engine::SpriteLibrary::Of(GetWorld()).Find(item->Icon())
                            : nullptr);
    });
}

void ChoiceMotor::SelectSlot(int id) {
    // Slot 2 on page 3 of a 6-slot list is entry 2 + 6 * 2 = 14.
    int index = id + SlotCount() * (dataIndex - 1);
    // A press reaches only filled slots; a call for an empty one names no entry.
    if (id < 0 || id >= SlotCount() || index >= dataCount) {
        spdlog::warn("choice: slot {} of page {} holds no entry", id, dataIndex);
        return;
    }
    if (onSelect) onSelect(index);
}

void ChoiceMotor::ChangeSlot(bool) {
    // The last page is followed by the first, so one button reaches all pages.
    dataIndex = dataIndex >= PageCount() ? 1 : dataIndex + 1;
    if (onUpdateUI) onUpdateUI();
}

void ChoiceMotor::UpdateSingle(const ISlot& entry, int index) {
    int n = SlotCount();
    if (n == 0) return;
    // Brings any index into the slot range, negative ones included: with 6 slots, 14 gives 2 and
    // -1 gives 5.
    if (ChoiceSlot* slot = ui.slotData[static_cast<size_t>(((index % n) + n) % n)].Get()) {
        slot->Init(entry);
    }
}

void ChoiceMotor::EnableButtons(bool arg) {
    for (auto& slot : ui.slotData) {
        if (ChoiceSlot* s = slot.Get()) s->Enable(arg);
    }
    if (engine::Button* change = ui.changeButton.Get()) {
        // Even when buttons are enabled, the page button stays off if the entries fit one page.
        change->interactable = arg && dataCount > SlotCount();
    }
}
