// The rig of one fighter: turns its look, race and transformation level into animated
// sprite slots, redraws at every change of level only the slots whose drawing changes,
// wears items inserted during the match, and switches the charging aura.
//
// A full application, at configuration and at every change of level:
//   Init(level, race, kind); Configure(look); ConfigureElement();
//   ConfigureTransformationProperty();
#pragma once

#include <vector>

#include "client/appearance/customize_character_base.h"
#include "engine/handle.h"

class AnimatorPooling;
class CharacterAnimatorParam;
class ControllerAnimation;
class OverrideItem;

class CustomizeCharacter : public CustomizeCharacterBase {
public:
    CustomizeCharacter() : CustomizeCharacterBase(RedrawOnTransformation::FromItem) {}

    // Draws the elements into slots: inserted items first, then the look's elements. A
    // look element of a group an inserted item covers is not drawn, so the item stays
    // worn through every rebuild of the life.
    void ConfigureElement();
    // The current level's colour overrides, then its override item (which may hide a part).
    void ConfigureTransformationProperty();
    // Wears an outfit item for the rest of the fighter's life.
    void InsertElement(const OverrideItem& item);
    // Shows or hides the charging aura; the choice holds across rebuilds.
    void EnableAura(bool shown);
    // Gives the pooled slots back. Call it before destroying the fighter: once the
    // object is destroyed its slots have gone with it.
    void OnDeath();

    // Slots of this rig, authored ones first, pooled ones appended; dead ones are skipped
    // by every operation.
    std::vector<engine::Handle<CharacterAnimatorParam>> slotData;
    std::vector<CustomizeElement> overrideData;
    bool initialized = false;
    std::vector<engine::Handle<CharacterAnimatorParam>> auraData;
    // Set by whoever builds the fighter: the fighter's broadcaster and the arena's pool.
    engine::Handle<ControllerAnimation> animation;
    engine::Handle<AnimatorPooling> pool;

private:
    enum class Drawing { Look, Override };

    void Apply(const CustomizeElement& element, Drawing drawing);
    void Draw(CharacterAnimatorParam& slot, const CustomizeElement& element, size_t i,
              Drawing drawing);
    CharacterAnimatorParam& TakeSlot(ItemType type, ItemLayer layer, size_t i);
    void RemoveGroup(ItemType type, ItemLayer layer);
    // Turns a slot off; a pooled one goes back to the pool and leaves `slotData`, an
    // authored one stays for reuse.
    void Release(CharacterAnimatorParam& slot);
    void CollectGroup(ItemType type, ItemLayer layer);
    void RefreshAura();

    bool auraShown_ = false;
    std::vector<CharacterAnimatorParam*> group_;  // working list, kept to spare allocations
};
