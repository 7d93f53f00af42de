// The list window of the item screens: the items in a choice list with its title and close
// button, and beside it the chosen item's panel (icon, name, owned count, description) over
// the price button, which is the window's apply button.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"

class BaseInventoryItem;
class ChoiceMenu;
class PurchaseObject;
struct GlobalPurchaseData;

namespace engine {
class Text;
class UiImage;
class World;
}  // namespace engine

class BaseInventoryWindow : public engine::Component {
public:
    struct UI {
        engine::Handle<engine::Text> name_text;
        engine::Handle<engine::Text> value_text;
        engine::Handle<engine::Text> description_text;
        engine::Handle<engine::UiImage> icon_image;
    };

    engine::Handle<ChoiceMenu> _choice;
    engine::Handle<PurchaseObject> _purchaseObject;
    UI _ui;
    // The price the button shows, or none; authored content, which outlives the window.
    const GlobalPurchaseData* purchaseData = nullptr;
    std::function<void()> onClickEvent;
    TextTable texts;

    // Titles the list "Weapon Shop", shows `items` and wires close and apply (apply runs
    // `onApply`); the window opens only with Open.
    void Configure(std::vector<const BaseInventoryItem*> items, std::function<void(int)> onSelect,
                   std::function<void()> onClose, std::function<void()> onApply);
    void Open(std::function<void()> onOpened = {});
    void Close(std::function<void()> onClosed = {});
    void ConfigureTittle(std::string title);
    void ConfigureUI(const BaseInventoryItem& item);
    // Empty texts and no icon.
    void ResetUI();
    void ConfigureValue(int value);
    // A rewarded video's price shows its icon and is usable only while a video is ready; a
    // currency's shows the currency's icon and the amount, usable.
    void ConfigurePurchaseButton(const GlobalPurchaseData& price);
    void ConfigurePurchaseButton(std::string text);
    void ClearPurchaseButton();
    void EnableApplyButton(bool arg);
    void ResetIndex();
    // The line under the list; empty hides it.
    void Feedback(std::string message);
};

// The window, built closed on its own canvas; `name` prefixes its objects.
BaseInventoryWindow& BuildBaseInventoryWindow(engine::World& world, const std::string& name);
