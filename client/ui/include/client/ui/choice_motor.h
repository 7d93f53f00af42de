// A paged list: a fixed row of slot widgets shows one page of a longer list of entries, the
// page button steps through the pages (back to the first after the last), and pressing a
// slot reports its entry's index in the whole list.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/ui/slot.h"
#include "engine/component.h"
#include "engine/handle.h"

class BaseInventoryItem;
class ChoiceSlot;

namespace engine {
class Button;
class Text;
struct Sprite;
}  // namespace engine

class ChoiceMotor : public engine::Component {
public:
    struct ChoiceUI {
        std::vector<engine::Handle<ChoiceSlot>> slotData;
        std::shared_ptr<engine::Sprite> enableIcon;   // background of a filled slot
        std::shared_ptr<engine::Sprite> disableIcon;  // background of an empty one
        engine::Handle<engine::Button> changeButton;
        engine::Handle<engine::Text> pageText;  // "2 / 3", when the list has one
    };

    ChoiceUI ui;
    SlotList data;
    std::vector<const BaseInventoryItem*> inventoryData;
    int dataIndex = 1;  // the page shown, from 1
    std::function<void(int)> onSelect;
    std::function<void()> onUpdateUI;
    int dataCount = 0;
    bool initialized = false;

    // A new list. The page is kept (call ResetIndex first for the first page), unless the
    // new list ends before it: then its last page shows.
    void Configure(SlotList entries, std::function<void(int)> select);
    // Items, whose slots show only their icon.
    void Configure(std::vector<const BaseInventoryItem*> items, std::function<void(int)> select);
    // A slot's press: `id` is its position in the row.
    void SelectSlot(int id);
    // The page button: the next page, or the first after the last (`arg` is not used).
    void ChangeSlot(bool arg);
    // Redraws the slot at `index` modulo the slot count.
    void UpdateSingle(const ISlot& entry, int index);
    void ResetIndex() { dataIndex = 1; }
    // False: nothing can be pressed. True: every filled slot, and the page button when the
    // entries do not fit on one page.
    void EnableButtons(bool arg);

    int SlotCount() const { return static_cast<int>(ui.slotData.size()); }
    int PageCount() const;

protected:
    void Awake() override;

private:
    void Prepare(int count, std::function<void(int)> select);
    void UpdatePlain();
    void UpdateInventory();
    // Fills or empties every slot of the page; `draw` shows entry `index` in a slot.
    void DrawPage(const std::function<void(ChoiceSlot&, size_t index)>& draw);
};
