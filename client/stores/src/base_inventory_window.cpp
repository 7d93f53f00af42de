/*
 * Builds the item window beside a choice menu and fills its panel from items and prices. The list,
 * the title, opening, closing and feedback are passed on to the menu, while the panel's texts,
 * icon and price button are handled here. A press on the price button travels through the menu's
 * apply callback to onClickEvent. Parts are reached through handles tested at each use, so a call
 * on a window whose part is gone skips that part.
 */
#include "client/stores/base_inventory_window.h"

#include "base/check.h"
#include "client/economy/coin_manager.h"
#include "client/frame/static_components.h"
#include "client/progression/propaganda.h"
#include "client/records/global_purchase_data.h"
#include "client/records/inventory_item.h"
#include "client/stores/purchase_object.h"
#include "client/ui/choice_builder.h"
#include "client/ui/choice_menu.h"
#include "client/ui/ui_builder.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/sprite_library.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace {

using namespace menu_style;

constexpr ChoiceLayout kItemList{3, 2, {170, 170}, 20, SlotShape::Picture, 26};
constexpr engine::Vec2 kPanelSize{560, 560};
constexpr engine::Vec2 kIconSize{200, 200};
constexpr engine::Vec2 kPriceButtonSize{420, 100};
constexpr float kPriceIcon = 64;

// An empty name means no picture and skips the library lookup.
std::shared_ptr<engine::Sprite> SpriteNamed(engine::World& world, const std::string& name) {
    return name.empty() ? nullptr : engine::SpriteLibrary::Of(world).Find(name);
}

engine::UiImage& Picture(UiBuilder& b, const char* name, engine::GameObject& parent,
                         engine::Vec2 centre, engine::Vec2 size) {
    auto& image = b.Box(name, parent, centre, size).AddComponent<engine::UiImage>();
    image.preserveAspect = true;
    // The picture takes no pointer hits, so a click on the price icon still reaches the button
    // beneath it.
    image.raycastTarget = false;
    return image;
}

// The price button is the window's apply button.
PurchaseObject& BuildPriceButton(UiBuilder& b, engine::GameObject& panel, ChoiceMenu& menu,
                                 const std::string& name) {
    // Positions are measured from the parent's centre. Here -280 + 50 + 20 gives -210, which
    // leaves the button's lower edge 20 above the panel's.
    const float y = -kPanelSize.y / 2 + kPriceButtonSize.y / 2 + 20;
    engine::GameObject& o =
        b.Panel(name + " Price Button", panel, {0, y}, kPriceButtonSize, kConfirm);
    auto& button = o.AddComponent<engine::Button>();
    auto& price = o.AddComponent<PurchaseObject>();
    price.button = engine::HandleOf(button);
    // The icon sits 20 in from the button's left edge: -210 + 20 + 32 gives -158.
    const float iconX = -kPriceButtonSize.x / 2 + 20 + kPriceIcon / 2;
    price.icon_image =
        engine::HandleOf(Picture(b, "Price Icon", o, {iconX, 0}, {kPriceIcon, kPriceIcon}));
    // One icon's width is taken off at both ends, 420 - 128 = 292, so the text stays centred on
    // the button whether or not an icon is shown.
    price.price_text = engine::HandleOf(b.PlainLabel(
        b.Box("Price", o, {0, 0}, {kPriceButtonSize.x - 2 * kPriceIcon, kPriceButtonSize.y}),
        "Price Text", 40, engine::TextAnchor::MiddleCenter));
    price.price_text->fontStyle = engine::FontStyle::Bold;
    price.Clear();
    // The menu and the PurchaseObject now hold the same button: the menu takes its clicks as
    // apply, the other changes what it displays.
    menu._ui.applyButton = engine::HandleOf(button);
    return price;
}

void BuildItemPanel(UiBuilder& b, engine::GameObject& area, ChoiceMenu& menu,
                    const std::string& name, BaseInventoryWindow& window) {
    engine::GameObject& panel = b.Panel(name + " Item", area, {0, 0}, kPanelSize, kPanelLight);
    // The panel is stacked from the top down, each position derived from the one before. The
    // icon's centre is at 280 - 100 - 24 = 156 and the name's at 156 - 100 - 40 = 16, so a change
    // to the icon's size moves everything below it except the button.
    const float iconY = kPanelSize.y / 2 - kIconSize.y / 2 - 24;
    engine::UiImage& icon = Picture(b, "Item Icon", panel, {0, iconY}, kIconSize);
    window._ui.icon_image = engine::HandleOf(icon);
    // The owned count sits on the icon's lower right corner, as a stack's number.
    window._ui.value_text = engine::HandleOf(b.PlainLabel(
        b.Box("Item Value", panel, {kIconSize.x / 2 + 10, iconY - kIconSize.y / 2 + 30}, {160, 60}),
        "Value Text", 40, engine::TextAnchor::MiddleLeft, kAccent));
    window._ui.value_text->fontStyle = engine::FontStyle::Bold;
    const float nameY = iconY - kIconSize.y / 2 - 40;
    window._ui.name_text = engine::HandleOf(
        b.PlainLabel(b.Box("Item Name", panel, {0, nameY}, {kPanelSize.x - 40, 60}), "Name Text",
                     40, engine::TextAnchor::MiddleCenter));
    window._ui.name_text->fontStyle = engine::FontStyle::Bold;
    // The description gets the space left between the name and the price button. It runs from 16 -
    // 40 = -24 down to -280 + 100 + 40 = -140, so it is 116 high and centred at -82, and ends 20
    // above the button's upper edge at -160.
    const float descriptionTop = nameY - 40;
    const float descriptionBottom = -kPanelSize.y / 2 + kPriceButtonSize.y + 40;
    window._ui.description_text = engine::HandleOf(
        b.PlainLabel(b.Box("Item Description", panel, {0, (descriptionTop + descriptionBottom) / 2},
                           {kPanelSize.x - 60, descriptionTop - descriptionBottom}),
                     "Description Text", 30, engine::TextAnchor::MiddleCenter, kMutedText));
    window._purchaseObject = engine::HandleOf(BuildPriceButton(b, panel, menu, name));
}

}  // namespace

void BaseInventoryWindow::Configure(std::vector<const BaseInventoryItem*> items,
                                    std::function<void(int)> onSelect,
                                    std::function<void()> onClose, std::function<void()> onApply) {
    // Without a menu nothing is stored, not even the apply callback.
    ChoiceMenu* choice = _choice.Get();
    if (!choice) return;
    onClickEvent = std::move(onApply);
    choice->ConfigureTittle(texts.Get(GetWorld(), "weaponShop"));
    choice->Configure(std::move(items), std::move(onSelect));
    // The apply handler looks up onClickEvent at the moment of the click, so assigning a new
    // function later changes what the button does without configuring the menu again. The handle
    // to the window makes a click after its destruction do nothing.
    choice->Configure(ChoiceMenuData(std::move(onClose), [self = engine::HandleOf(*this)] {
        if (self && self->onClickEvent) self->onClickEvent();
    }));
}

void BaseInventoryWindow::Open(std::function<void()> onOpened) {
    if (ChoiceMenu* choice = _choice.Get()) choice->Open(std::move(onOpened));
}

void BaseInventoryWindow::Close(std::function<void()> onClosed) {
    if (ChoiceMenu* choice = _choice.Get()) choice->Close(std::move(onClosed));
}

void BaseInventoryWindow::ConfigureTittle(std::string title) {
    if (ChoiceMenu* choice = _choice.Get()) choice->ConfigureTittle(std::move(title));
}

// Leaves the owned count alone; that comes separately through ConfigureValue. The colour is set
// along with the sprite because ResetUI leaves the icon fully transparent.
void BaseInventoryWindow::ConfigureUI(const BaseInventoryItem& item) {
    if (engine::Text* label = _ui.name_text.Get()) label->SetText(item.Name());
    if (engine::Text* label = _ui.description_text.Get()) label->SetText(item.ItemDescription());
    if (engine::UiImage* image = _ui.icon_image.Get()) {
        image->sprite = SpriteNamed(GetWorld(), item.Icon());
        image->color = {1, 1, 1, 1};
    }
}

// Clears the item's side of the panel only; the price button has its own ClearPurchaseButton.
void BaseInventoryWindow::ResetUI() {
    for (const auto& label : {_ui.name_text, _ui.description_text, _ui.value_text}) {
        if (engine::Text* text = label.Get()) text->SetText({});
    }
    if (engine::UiImage* image = _ui.icon_image.Get()) {
        image->sprite = nullptr;
        image->color = {1, 1, 1, 0};
    }
}

void BaseInventoryWindow::ConfigureValue(int value) {
    if (engine::Text* label = _ui.value_text.Get()) label->SetText(std::to_string(value));
}

void BaseInventoryWindow::ConfigurePurchaseButton(const GlobalPurchaseData& price) {
    // Only the address is kept, so the price must outlive its use here. It is stored before the
    // button is looked up, and so is recorded even when there is no button.
    purchaseData = &price;
    PurchaseObject* button = _purchaseObject.Get();
    if (!button) return;
    StaticComponents* hub = StaticComponents::instance.Get();
    if (price.PurchaseType == GlobalPurchaseType::Advertising) {
        // Without a hub or an advert service the button gets no icon and is disabled. Whether a
        // video is ready is asked once, at this call; to follow a later change the button has to
        // be configured again.
        const Propaganda* adverts = hub ? hub->propaganda.Get() : nullptr;
        button->Configure(adverts ? SpriteNamed(GetWorld(), adverts->AdvertisingIcon()) : nullptr);
        button->EnableButton(adverts && adverts->IsRewardLoaded());
        return;
    }
    // A missing hub, coin manager or coin entry costs only the icon: the amount is still shown and
    // the button enabled.
    CoinManager* coins = hub ? hub->coinManager.Get() : nullptr;
    const CoinData* coin = coins ? coins->GetData(price.Type) : nullptr;
    button->Configure(coin ? SpriteNamed(GetWorld(), coin->Property().icon) : nullptr,
                      price.Price.GetValue());
    button->EnableButton(true);
}

void BaseInventoryWindow::ConfigurePurchaseButton(std::string text) {
    if (PurchaseObject* button = _purchaseObject.Get()) button->Configure(std::move(text));
}

void BaseInventoryWindow::ClearPurchaseButton() {
    if (PurchaseObject* button = _purchaseObject.Get()) button->Clear();
}

void BaseInventoryWindow::EnableApplyButton(bool arg) {
    if (ChoiceMenu* choice = _choice.Get()) choice->EnableApplyButton(arg);
}

void BaseInventoryWindow::ResetIndex() {
    if (ChoiceMenu* choice = _choice.Get()) choice->ResetIndex();
}

void BaseInventoryWindow::Feedback(std::string message) {
    if (ChoiceMenu* choice = _choice.Get()) choice->Feedback(std::move(message));
}

BaseInventoryWindow& BuildBaseInventoryWindow(engine::World& world, const std::string& name) {
    BaseInventoryWindow* window = nullptr;
    // The callback writes to the local `window`, so BuildChoiceMenu has to run it before
    // returning, which the CHECK below confirms. The window becomes a component of the menu's own
    // object.
    ChoiceMenuAside aside{kPanelSize,
                          [&](UiBuilder& b, engine::GameObject& area, ChoiceMenu& menu) {
                              window = &menu.GetGameObject().AddComponent<BaseInventoryWindow>();
                              window->_choice = engine::HandleOf(menu);
                              window->texts = b.Texts();
                              BuildItemPanel(b, area, menu, name, *window);
                              // Has to follow BuildItemPanel, which sets the handles that the
                              // reset goes through.
                              window->ResetUI();
                          }};
    BuildChoiceMenu(world, name, kItemList, ChoiceMenuButtons::Close, aside);
    CHECK(window);
    return *window;
}
