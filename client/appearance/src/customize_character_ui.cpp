/*
 * Draws a character's outfit as UI slots, one for each drawn layer of an element. ConfigureElement
 * replaces the shown outfit, and ConfigureTransformationProperty adds colour and item overrides;
 * both draw through Apply, which matches an element's layers to the slots of its type and layer.
 * Slots are hidden rather than destroyed, so slotData doubles as a pool that TakeSlot searches
 * before it instantiates a new one. IItemData remembers what was applied, so the next outfit knows
 * which groups to hide.
 */
#include "client/appearance/customize_character_ui.h"

#include <algorithm>

#include "art_lookup.h"
#include "base/check.h"
#include "client/appearance/customize_character_slot.h"
#include "client/records/override_item.h"
#include "engine/game_object.h"

void CustomizeCharacterUI::Awake() {
    CustomizeCharacterBase::Awake();
    if (!objectReference) objectReference = BuildCustomizeCharacterSlot;
}

void CustomizeCharacterUI::ConfigureElement() {
    // Only groups the new outfit lacks are hidden; the others keep their slots for Apply to reuse.
    // This has to come before the clear, which drops the record of what was shown.
    for (const CustomizeElement& previous : IItemData) {
        if (!CoversGroup(elementData, previous.type, previous.layer)) {
            RemoveGroup(previous.type, previous.layer);
        }
    }
    IItemData.clear();
    for (const CustomizeElement& element : elementData) {
        Apply(element);
        IItemData.push_back(element);
    }
}

void CustomizeCharacterUI::ConfigureTransformationProperty() {
    Init(transformation, raceType, transformationType);
    if (_cProperty) {
        // These colours go on before the override item, whose Draw may tint its own slots again.
        for (const OverrideColorData& entry : _cProperty->overrideColor) {
            if (CustomizeCharacterSlot* slot = OverriddenSlot(slotData, entry)) {
                slot->ConfigureColor(OverrideColor(entry));
            }
        }
    }
    const OverrideItem* item = LevelOverrideItem();
    if (!item) return;
    // An override item without a property hides its group instead of replacing it.
    if (!item->property) {
        RemoveGroup(item->type, item->layer);
        return;
    }
    // Recorded as well as drawn, so a later ConfigureElement hides this group if the new outfit
    // does not cover it.
    IItemData.push_back(MakeElement(item->property->data, item->colorPallete, item->colorData,
                                    item->type, item->layer, false));
    Apply(IItemData.back());
}

void CustomizeCharacterUI::OrderData() {
    xxxx.clear();
    for (const auto& handle : slotData) {
        if (handle) xxxx.push_back(handle);
    }
    // The sort is stable, so slots of equal relevance keep their slotData order.
    std::stable_sort(xxxx.begin(), xxxx.end(),
                     [](const auto& a, const auto& b) { return a->relevance < b->relevance; });
    for (const auto& slot : xxxx) {
        slot->SortOrder();
    }
}

void CustomizeCharacterUI::Apply(const CustomizeElement& element) {
    group_.clear();
    for (const auto& handle : slotData) {
        CustomizeCharacterSlot* slot = handle.Get();
        if (slot && slot->enable && slot->IsGroup(element.type, element.layer)) {
            group_.push_back(slot);
        }
    }
    const size_t n = element.RendererCount();
    // Surplus slots are hidden from the end: with five in the group and n = 3, indices 4 and 3 go;
    // with three or fewer, none do.
    for (size_t k = group_.size(); k-- > n;) {
        group_[k]->EnableIcon(false);
    }
    for (size_t i = 0; i < n; ++i) {
        CustomizeCharacterSlot& slot =
            i < group_.size() ? *group_[i] : TakeSlot(element.type, element.layer, i);
        Draw(slot, element, i);
    }
}

void CustomizeCharacterUI::Draw(CustomizeCharacterSlot& slot, const CustomizeElement& element,
                                size_t i) {
    const ItemRendererProperty& layerData = element.ItemObject->rendererData[i];
    slot.EnableIcon(true);
    slot.ConfigureIcon(appearance::RigArt::Of(GetWorld()).Sprite(layerData.icon));
    slot.ConfigureRect(layerData.uiData);
    slot.UpdateRelevance(layerData.relevance);
    slot.UpdateLayerIndex(layerData.layerIndex);
    if (std::optional<engine::Color> tint = TintOf(element, i)) slot.ConfigureColor(*tint);
}

CustomizeCharacterSlot& CustomizeCharacterUI::TakeSlot(ItemType type, ItemLayer layer, size_t i) {
    for (const auto& handle : slotData) {
        CustomizeCharacterSlot* slot = handle.Get();
        if (slot && !slot->enable && slot->IsGroup(type, layer)) {
            // The slot may have drawn another layer before, so it is renumbered for this one.
            slot->index = static_cast<int>(i);
            return *slot;
        }
    }
    engine::GameObject& object = GetWorld().Instantiate(objectReference, {}, {}, nullptr);
    object.GetTransform().SetParent(parent, engine::KeepWorldPosition::No);
    auto* slot = object.GetComponent<CustomizeCharacterSlot>();
    CHECK(slot != nullptr);
    slot->Configure(type, layer, static_cast<int>(i));
    slotData.push_back(engine::HandleOf(*slot));
    return *slot;
}

void CustomizeCharacterUI::RemoveGroup(ItemType type, ItemLayer layer) {
    for (const auto& handle : slotData) {
        CustomizeCharacterSlot* slot = handle.Get();
        if (slot && slot->IsGroup(type, layer)) slot->EnableIcon(false);
    }
}
