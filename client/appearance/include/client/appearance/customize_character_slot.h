// One image of the store's flat preview of a character: an outfit layer's picture at its
// place in the preview, tinted like the fighter's layer.
#pragma once

#include <memory>

#include "client/records/item_enums.h"
#include "client/records/item_object.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class GameObject;
class RectTransform;
struct Sprite;
class UiImage;
class World;
}  // namespace engine

class CustomizeCharacterSlot : public engine::Component {
public:
    void Configure(ItemType itemType, ItemLayer itemLayer, int rendererIndex);
    void UpdateLayerIndex(int value) { layerIndex = value; }
    void UpdateRelevance(int value) { relevance = value; }
    void ConfigureIcon(std::shared_ptr<engine::Sprite> sprite);
    void ConfigureColor(engine::Color color);
    void ConfigureRect(const CustomRectData& data);
    // Draws the image over its siblings so far.
    void SortOrder();
    // Switches the image on or off and marks the slot as used or free.
    void EnableIcon(bool on);

    bool IsGroup(ItemType itemType, ItemLayer itemLayer) const {
        return type == itemType && layer == itemLayer;
    }
    bool InUse() const { return enable; }

    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    int index = 0;
    int layerIndex = 0;
    engine::Handle<engine::UiImage> icon;
    engine::Handle<engine::RectTransform> rect;
    bool enable = false;
    int relevance = 0;

protected:
    void Awake() override;
};

// An image object with the slot component: the preview's default slot template.
engine::GameObject& BuildCustomizeCharacterSlot(engine::World& world);
