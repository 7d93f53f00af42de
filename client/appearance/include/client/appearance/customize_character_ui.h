// The store's flat preview of a character: the same looks, levels and colours as the
// fighter's rig, drawn as interface images stacked by relevance. Every application
// redraws every slot an element covers; slots are never pooled across previews.
//
// The store calls, in order: Init, Configure, ConfigureElement,
// ConfigureTransformationProperty, OrderData.
#pragma once

#include <vector>

#include "client/appearance/customize_character_base.h"
#include "engine/handle.h"
#include "engine/world.h"

class CustomizeCharacterSlot;

class CustomizeCharacterUI : public CustomizeCharacterBase {
public:
    CustomizeCharacterUI() : CustomizeCharacterBase(RedrawOnTransformation::Never) {}

    void ConfigureElement();
    // The level's colour overrides and its override item; a level that hides a part
    // hides it here too, so the preview shows what the fighter will wear.
    void ConfigureTransformationProperty();
    // Stacks the images by relevance, lowest first, keeping the order among equals.
    void OrderData();

    std::vector<engine::Handle<CustomizeCharacterSlot>> slotData;
    // The slot template; BuildCustomizeCharacterSlot when none is set.
    engine::TemplateBuilder objectReference;
    // The slots in drawing order after OrderData.
    std::vector<engine::Handle<CustomizeCharacterSlot>> xxxx;

protected:
    void Awake() override;

private:
    void Apply(const CustomizeElement& element);
    void Draw(CustomizeCharacterSlot& slot, const CustomizeElement& element, size_t i);
    CustomizeCharacterSlot& TakeSlot(ItemType type, ItemLayer layer, size_t i);
    void RemoveGroup(ItemType type, ItemLayer layer);

    std::vector<CustomizeCharacterSlot*> group_;  // working list, kept to spare allocations
};
