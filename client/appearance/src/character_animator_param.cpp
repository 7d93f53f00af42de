/*
 * One animated layer of a fighter: a sprite renderer that is tinted and ordered here, and an
 * animator that plays the layer's controller. Both are reached through handles that are looked up
 * at each use, so a slot lacking one of them skips that step. Being enabled (taken by a group) and
 * being shown (the object's active state) are separate states, and Disable ends both.
 */
#include "client/appearance/character_animator_param.h"

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

void CharacterAnimatorParam::Awake() {
    if (!animator) {
        if (auto* own = GetGameObject().GetComponent<engine::Animator>()) {
            animator = engine::HandleOf(*own);
        }
    }
    if (!renderer) {
        if (auto* own = GetGameObject().GetComponent<engine::SpriteRenderer>()) {
            renderer = engine::HandleOf(*own);
        }
    }
}

void CharacterAnimatorParam::Configure(ItemType itemType, ItemLayer itemLayer, int rendererIndex) {
    type = itemType;
    layer = itemLayer;
    index = rendererIndex;
}

void CharacterAnimatorParam::Enable(bool on) {
    if (engine::Animator* a = animator.Get()) a->SetEnabled(on);
    // Set even when there is no animator: the rig tells taken slots from free ones by this flag.
    // Visibility is left alone.
    enabled = on;
}

void CharacterAnimatorParam::Active(bool shown) {
    GetGameObject().SetActive(shown);
}

bool CharacterAnimatorParam::Shown() const {
    return GetGameObject().ActiveSelf();
}

void CharacterAnimatorParam::ConfigureRenderer(
    std::shared_ptr<engine::AnimatorController> controller) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    // The same controller keeps playing where it is, so a redrawn slot stays in step
    // with the other layers of the figure.
    if (a->Controller() != controller) a->SetController(std::move(controller));
}

void CharacterAnimatorParam::ConfigureColor(engine::Color color) {
    if (engine::SpriteRenderer* r = renderer.Get()) r->SetColor(color);
}

void CharacterAnimatorParam::ResetColor() {
    ConfigureColor(engine::Color::White());
}

engine::Color CharacterAnimatorParam::Tint() const {
    const engine::SpriteRenderer* r = renderer.Get();
    return r ? r->GetColor() : engine::Color::White();
}

// Type, layer, index and controller stay, so a slot that remains with its rig can be found again
// for the same group.
void CharacterAnimatorParam::Disable() {
    enabled = false;
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
    Active(false);
}

// IsPoolObject is kept, since the slot still belongs to the pool after a reset. The tint and the
// group identity also stay until the next rig sets them.
void CharacterAnimatorParam::Reset() {
    isOverride = false;
    OnUse = false;
    Disable();
    // The next rig starts it from its entry state, not from where the last fighter left it.
    if (engine::Animator* a = animator.Get()) a->SetController(nullptr);
}

void CharacterAnimatorParam::UpdateRelevance(int value) {
    // The field holds the value as given; the offset goes into the renderer's order alone.
    relevance = value;
    if (engine::SpriteRenderer* r = renderer.Get()) r->SetSortingOrder(value + kSortingOffset);
}

engine::GameObject& BuildAnimatorSlot(engine::World& world) {
    engine::GameObject& object = world.CreateObject("Animator Slot");
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetTarget(sprite);
    auto& slot = object.AddComponent<CharacterAnimatorParam>();
    slot.animator = engine::HandleOf(animator);
    slot.renderer = engine::HandleOf(sprite);
    animator.SetEnabled(false);
    // Built hidden and with its animator off, so a new slot shows nothing until a rig activates
    // it.
    object.SetActive(false);
    return object;
}
