/*
 * Draws a fighter as animated layers, one slot for each renderer of each outfit element.
 * ConfigureElement draws the outfit that the base class resolved, and
 * ConfigureTransformationProperty must follow it, because drawing the outfit paints over slots
 * that carry an override. Slots come from the rig's own list first and then from the shared pool,
 * and go back there when a group shrinks, is removed or the fighter dies. Pieces added by
 * InsertElement take the place of the outfit's element of the same group.
 */
#include "client/appearance/customize_character.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "art_lookup.h"
#include "base/check.h"
#include "client/appearance/animator_pooling.h"
#include "client/appearance/character_animator_param.h"
#include "client/appearance/controller_animation.h"
#include "client/records/override_item.h"
#include "engine/animator.h"
#include "engine/game_object.h"

void CustomizeCharacter::ConfigureElement() {
    // IItemData still lists what the last application drew. A group the new look lacks is cleared
    // here, including one that came from the previous level's override item.
    for (const CustomizeElement& previous : IItemData) {
        if (!CoversGroup(elementData, previous.type, previous.layer)) {
            RemoveGroup(previous.type, previous.layer);
        }
    }
    IItemData.clear();
    for (const CustomizeElement& inserted : overrideData) {
        Apply(inserted, Drawing::Override);
    }
    for (const CustomizeElement& element : elementData) {
        // A covered outfit element is not drawn but is still recorded, so that its group is
        // cleared once a later look drops it.
        if (!CoversGroup(overrideData, element.type, element.layer)) Apply(element, Drawing::Look);
        IItemData.push_back(element);
    }
    // From here on, slots that already show an element are redrawn only if the element asks for it
    // or an override had changed them.
    initialized = true;
    RefreshAura();
}

void CustomizeCharacter::ConfigureTransformationProperty() {
    if (_cProperty) {
        for (const OverrideColorData& entry : _cProperty->overrideColor) {
            if (CharacterAnimatorParam* slot = OverriddenSlot(slotData, entry)) {
                slot->ConfigureColor(OverrideColor(entry));
                // The mark makes the next ConfigureElement redraw the slot, which brings back the
                // look's own colour.
                slot->isOverride = true;
            }
        }
    }
    if (const OverrideItem* item = LevelOverrideItem()) {
        // An item without a look means that the level hides this part.
        if (!item->property) {
            RemoveGroup(item->type, item->layer);
        } else {
            CustomizeElement element = MakeElement(item->property->data, item->colorPallete,
                                                   item->colorData, item->type, item->layer, true);
            // In IItemData, the item can be cleared by the next ConfigureElement after a new look;
            // in elementData, it survives a ConfigureElement that has no new Configure before it.
            elementData.push_back(element);
            IItemData.push_back(element);
            Apply(element, Drawing::Override);
        }
    }
    RefreshAura();
}

void CustomizeCharacter::InsertElement(const OverrideItem& item) {
    if (!item.property) {
        spdlog::warn("rig: inserted {} {} item has no look", EnumName(item.type),
                     EnumName(item.layer));
        return;
    }
    // The element is kept as well as drawn, so each later ConfigureElement applies it again.
    overrideData.push_back(MakeElement(item.property->data, item.colorPallete, item.colorData,
                                       item.type, item.layer, true));
    Apply(overrideData.back(), Drawing::Override);
    RefreshAura();
}

void CustomizeCharacter::EnableAura(bool shown) {
    // The wish is remembered because RefreshAura applies it again to aura slots taken later.
    auraShown_ = shown;
    for (const auto& handle : auraData) {
        if (CharacterAnimatorParam* slot = handle.Get()) slot->Active(shown);
    }
}

void CustomizeCharacter::OnDeath() {
    AnimatorPooling* lender = pool.Get();
    std::erase_if(slotData, [&](const auto& handle) {
        CharacterAnimatorParam* slot = handle.Get();
        if (!slot) return true;
        if (!slot->IsPoolObject || slot->IsBeingDestroyed()) return false;
        // The animator leaves this figure's broadcaster before the slot is lent on, or this
        // figure's triggers would still reach it on its next fighter.
        if (ControllerAnimation* broadcaster = animation.Get()) {
            if (engine::Animator* a = slot->animator.Get()) broadcaster->Deregister(*a);
        }
        if (lender) lender->DeRegister(*slot);
        // Without a pool to take it, the slot stays in the list. Slots that are not the pool's
        // stay too.
        return lender != nullptr;
    });
    auraData.clear();
}

void CustomizeCharacter::CollectGroup(ItemType type, ItemLayer layer) {
    group_.clear();
    for (const auto& handle : slotData) {
        CharacterAnimatorParam* slot = handle.Get();
        if (slot && slot->enabled && slot->IsGroup(type, layer)) group_.push_back(slot);
    }
}

void CustomizeCharacter::Apply(const CustomizeElement& element, Drawing drawing) {
    CollectGroup(element.type, element.layer);
    const size_t n = element.RendererCount();
    // Surplus slots go from the end: with 4 slots and 2 renderers, k takes 3 and then 2, and slots
    // 0 and 1 remain. Release may erase from slotData, but group_ is a separate list of pointers,
    // so the walk is not disturbed.
    for (size_t k = group_.size(); k-- > n;) {
        Release(*group_[k]);
    }
    // Drops the pointers to released slots, which the pool may already hold as free.
    group_.resize(std::min(group_.size(), n));
    const bool redraw = !initialized || element.OverrideRenderer;
    for (size_t i = 0; i < n; ++i) {
        if (i >= group_.size()) {
            CharacterAnimatorParam& slot = TakeSlot(element.type, element.layer, i);
            // The slot marked as an override is redrawn below even when nothing else is, so the
            // outfit shows again once an override has gone.
            if (redraw) Draw(slot, element, i, drawing);
        } else if (redraw || group_[i]->isOverride) {
            Draw(*group_[i], element, i, drawing);
        }
    }
}

void CustomizeCharacter::Draw(CharacterAnimatorParam& slot, const CustomizeElement& element,
                              size_t i, Drawing drawing) {
    const ItemProperty& look = *element.ItemObject;
    const ItemRendererProperty& layerData = look.rendererData[i];
    // A look without activeObject leaves the object shown or hidden as it was.
    if (look.activeObject) slot.Active(true);
    slot.Enable(true);
    slot.ConfigureRenderer(appearance::RigArt::Of(GetWorld()).Controller(layerData.animation));
    slot.UpdateRelevance(layerData.relevance);
    slot.UpdateLayerIndex(layerData.layerIndex);
    // No tint means that the slot keeps the colour it already has.
    if (std::optional<engine::Color> tint = TintOf(element, i)) slot.ConfigureColor(*tint);
    slot.isOverride = drawing == Drawing::Override;
    ControllerAnimation* broadcaster = animation.Get();
    engine::Animator* animator = slot.animator.Get();
    if (!broadcaster || !animator) return;
    // A look that keeps its own animation must not follow the figure's triggers, even
    // when the slot followed them for the item it drew before.
    if (look.IgnoreAnimator) {
        broadcaster->Deregister(*animator);
    } else {
        broadcaster->Register(*animator);
    }
}

CharacterAnimatorParam& CustomizeCharacter::TakeSlot(ItemType type, ItemLayer layer, size_t i) {
    CharacterAnimatorParam* taken = nullptr;
    // A free slot that the rig kept for this group is preferred to a loan; its index does not
    // matter, as Configure sets it anew.
    for (const auto& handle : slotData) {
        CharacterAnimatorParam* slot = handle.Get();
        if (slot && !slot->enabled && slot->IsGroup(type, layer)) {
            taken = slot;
            break;
        }
    }
    if (taken) {
        taken->GetTransform().SetParent(parent, engine::KeepWorldPosition::No);
    } else {
        AnimatorPooling* lender = pool.Get();
        CHECK(lender != nullptr);  // the fighter's builder hands the rig the arena's pool
        taken = &lender->Request();
        engine::Transform& place = taken->GetTransform();
        place.SetParent(parent, engine::KeepWorldPosition::No);
        // A pool slot may carry the placement of its last use, so it is set back to the parent's
        // origin. A slot of the rig's own keeps its local placement.
        place.SetLocalPosition({});
        place.SetLocalEulerAngles({});
        place.SetLocalScale({1, 1, 1});
        taken->OnUse = true;
        slotData.push_back(engine::HandleOf(*taken));
    }
    // A taken slot belongs to its group at once, drawn or not: left free, the next
    // position of the same element would take it again; left with the identity of its
    // last use, a later application would take it for a part it no longer shows.
    taken->enabled = true;
    taken->Configure(type, layer, static_cast<int>(i));
    return *taken;
}

void CustomizeCharacter::Release(CharacterAnimatorParam& slot) {
    slot.Disable();
    slot.isOverride = false;
    if (ControllerAnimation* broadcaster = animation.Get()) {
        if (engine::Animator* a = slot.animator.Get()) broadcaster->Deregister(*a);
    }
    // A slot that is not the pool's stays in slotData, disabled but with its group, where TakeSlot
    // finds it again.
    if (!slot.IsPoolObject) return;
    if (AnimatorPooling* lender = pool.Get()) lender->DeRegister(slot);
    std::erase_if(slotData, [&](const auto& handle) { return handle.Get() == &slot; });
}

void CustomizeCharacter::RemoveGroup(ItemType type, ItemLayer layer) {
    // Backwards, because Release may erase entry k: the entries after it move down, but those
    // still to be visited keep their places.
    for (size_t k = slotData.size(); k-- > 0;) {
        CharacterAnimatorParam* slot = slotData[k].Get();
        if (slot && slot->IsGroup(type, layer)) Release(*slot);
    }
}

void CustomizeCharacter::RefreshAura() {
    // Rebuilt from nothing, as slots listed earlier may since have been released and lent to
    // another fighter.
    auraData.clear();
    for (const auto& handle : slotData) {
        CharacterAnimatorParam* slot = handle.Get();
        if (slot && slot->enabled && slot->IsGroup(ItemType::Aura, ItemLayer::Layer1)) {
            auraData.push_back(handle);
        }
    }
    EnableAura(auraShown_);
}
