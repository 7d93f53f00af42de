// One slot of a fighter's rig: a sprite renderer and its animator drawing one layer of
// one outfit item. Slots are authored on the fighter or lent by the arena's slot pool.
#pragma once

#include <memory>

#include "client/records/item_enums.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class Animator;
class AnimatorController;
class SpriteRenderer;
class GameObject;
class World;
}  // namespace engine

class CharacterAnimatorParam : public engine::Component {
public:
    // The renderer draws at sorting order relevance + this.
    static constexpr int kSortingOffset = 2;

    void Configure(ItemType itemType, ItemLayer itemLayer, int rendererIndex);
    // Switches the animator on or off and marks the slot as used by its rig or not.
    void Enable(bool on);
    // Shows or hides the slot's object.
    void Active(bool shown);
    void ConfigureRenderer(std::shared_ptr<engine::AnimatorController> controller);
    void ConfigureColor(engine::Color color);
    void ResetColor();
    void Disable();
    // As the pool keeps a free slot: no override, not in use, animator off, hidden.
    void Reset();
    void UpdateRelevance(int value);
    void UpdateLayerIndex(int value) { layerIndex = value; }

    bool IsGroup(ItemType itemType, ItemLayer itemLayer) const {
        return type == itemType && layer == itemLayer;
    }
    bool InUse() const { return enabled; }
    bool Shown() const;
    engine::Color Tint() const;

    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    int index = 0;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::SpriteRenderer> renderer;
    bool enabled = false;
    int layerIndex = 0;
    int relevance = 0;
    bool RemoveOnTransformation = true;
    bool isOverride = false;
    bool IsPoolObject = false;
    bool OnUse = false;

protected:
    void Awake() override;
};

// A slot object: a hidden object with a sprite renderer, an animator driving it and the
// slot component. The slot pool's default template, and the way to author rig slots.
engine::GameObject& BuildAnimatorSlot(engine::World& world);
