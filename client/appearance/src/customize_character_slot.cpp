/*
 * Passes a preview layer's picture, colour and placement on to its interface image and rectangle,
 * skipping whichever is gone. Stacking follows the order among siblings rather than a sorting
 * number, so relevance is only stored here and takes effect through the order in which SortOrder
 * is called.
 */
#include "client/appearance/customize_character_slot.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/ui_image.h"
#include "engine/world.h"

void CustomizeCharacterSlot::Awake() {
    if (!icon) {
        if (auto* own = GetGameObject().GetComponent<engine::UiImage>()) {
            icon = engine::HandleOf(*own);
        }
    }
    if (!rect) rect = engine::HandleOf(engine::RectOf(GetGameObject()));
}

void CustomizeCharacterSlot::Configure(ItemType itemType, ItemLayer itemLayer, int rendererIndex) {
    type = itemType;
    layer = itemLayer;
    index = rendererIndex;
}

void CustomizeCharacterSlot::ConfigureIcon(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::UiImage* image = icon.Get()) image->sprite = std::move(sprite);
}

void CustomizeCharacterSlot::ConfigureColor(engine::Color color) {
    if (engine::UiImage* image = icon.Get()) image->color = color;
}

void CustomizeCharacterSlot::ConfigureRect(const CustomRectData& data) {
    if (engine::RectTransform* r = rect.Get()) {
        r->anchoredPosition = data.pos;
        r->sizeDelta = data.sizeDelta;
    }
}

void CustomizeCharacterSlot::SortOrder() {
    // The last slot called ends on top: calling A, B and then C draws C over B and B over A.
    GetTransform().SetAsLastSibling();
}

void CustomizeCharacterSlot::EnableIcon(bool on) {
    if (engine::UiImage* image = icon.Get()) image->SetEnabled(on);
    // Set even without an image, since InUse reads this flag. The picture, colour and group stay
    // as they were.
    enable = on;
}

engine::GameObject& BuildCustomizeCharacterSlot(engine::World& world) {
    engine::GameObject& object = world.CreateObject("Preview Slot");
    auto& rect = engine::RectOf(object);
    auto& image = object.AddComponent<engine::UiImage>();
    // Keeps the picture from catching pointer input meant for controls beneath it.
    image.raycastTarget = false;
    auto& slot = object.AddComponent<CustomizeCharacterSlot>();
    slot.icon = engine::HandleOf(image);
    slot.rect = engine::HandleOf(rect);
    return object;
}
