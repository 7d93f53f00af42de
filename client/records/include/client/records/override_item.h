// What a transformation level changes in a fighter's look: a part replaced or hidden,
// and single drawn layers recoloured.
#pragma once

#include <optional>
#include <vector>

#include "client/records/item_object.h"

class OverrideItem : public IItemType {
public:
    ItemType Type() const override { return type; }
    ItemLayer Layer() const override { return layer; }

    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    std::optional<SingleItemProperty> property;  // absent: the level hides that part
    const ColorDatabase* colorPallete = nullptr;
    std::vector<int> colorData;
};

struct OverrideItemData {
    int index = 0;  // the transformation level it belongs to
    OverrideItem data;
};

struct OverrideColorData {
    ItemType Type = ItemType::Hair;
    ItemLayer Layer = ItemLayer::Layer1;
    int LayerIndex = 0;
    int ColorIndex = 0;
    const ::ColorDatabase* ColorDatabase = nullptr;
};
