// A resolved outfit item: the look drawn for the fighter's level and kind, with the
// colours its drawn layers take. Both rigs, the fighter's and the store's preview, are
// drawn from lists of these.
#pragma once

#include <optional>
#include <vector>

#include "client/records/attributes.h"
#include "client/records/character_outfit_param.h"
#include "client/records/item_object.h"
#include "engine/math.h"

class CustomizationDatabase;

class CustomizeElement : public IItemType {
public:
    ItemType Type() const override { return type; }
    ItemLayer Layer() const override { return layer; }
    bool IsGroup(ItemType itemType, ItemLayer itemLayer) const {
        return type == itemType && layer == itemLayer;
    }
    size_t RendererCount() const { return ItemObject->rendererData.size(); }
    // The colour of drawn layer i; white past the end of the list (a short list only
    // comes from another player's data, which is logged when the element is made).
    engine::Color ColorAt(size_t i) const {
        return i < ColorData.size() ? ColorData[i] : engine::Color::White();
    }

    const ItemProperty* ItemObject = nullptr;  // never null in a made element
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    std::vector<engine::Color> ColorData;
    // The element's slots are redrawn at every application of the rig.
    bool OverrideRenderer = false;
};

inline bool CoversGroup(const std::vector<CustomizeElement>& elements, ItemType type,
                        ItemLayer layer) {
    for (const CustomizeElement& element : elements) {
        if (element.IsGroup(type, layer)) return true;
    }
    return false;
}

enum class RedrawOnTransformation { FromItem, Never };

// The palette's colours at the chosen indexes, in order. Indexes outside the palette read
// white, and a list shorter than the look's renderers leaves the rest white; both are
// logged, as they only come from another player's data.
CustomizeElement MakeElement(const ItemProperty& look, const ColorDatabase* palette,
                             const std::vector<int>& colorIndexes, ItemType type, ItemLayer layer,
                             bool overrideRenderer);

// The elements of a look in drawing order: its Layer1 records, then its Layer2 records
// (a position in the optional pieces of the look's Layer1 item of that type). Records that
// resolve to nothing are skipped.
std::vector<CustomizeElement> BuildElements(const CustomizationDatabase& database,
                                            const std::vector<CharacterOutfitParam>& look,
                                            int level, Race race, Transformation kind,
                                            RedrawOnTransformation redraw);

// How drawn layer i of an element is tinted at this level: the element's colour, the
// level's colour in the transformation palette, white, or none (leave the tint as it is).
std::optional<engine::Color> LayerTint(ColorType type, const CustomizeElement& element, size_t i,
                                       const CustomizationDatabase& database,
                                       const BaseAttribute* level);
