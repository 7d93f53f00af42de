/*
 * Lends animator slots to rigs and takes them back. Request hands out the slot that has been free
 * longest, or builds one from the template when none is usable; DeRegister parks a slot under the
 * parent, resets it and queues it for a later Request. A lent slot is not in the list, so its
 * borrower must hand it back for it to be used again.
 */
#include "client/appearance/animator_pooling.h"

#include "base/check.h"
#include "client/appearance/character_animator_param.h"
#include "engine/game_object.h"

void AnimatorPooling::Awake() {
    if (!parent) parent = &GetTransform();
    if (!objectReference) objectReference = BuildAnimatorSlot;
}

CharacterAnimatorParam& AnimatorPooling::Request() {
    // A free slot can be gone when the object it was parked under was destroyed.
    while (!data.empty()) {
        engine::Handle<CharacterAnimatorParam> first = data.front();
        // The entry leaves the list before it is tested, so a dead one is dropped for good.
        data.erase(data.begin());
        CharacterAnimatorParam* slot = first.Get();
        if (slot && !slot->IsBeingDestroyed()) return *slot;
    }
    engine::GameObject& object =
        GetWorld().Instantiate(objectReference, {}, {}, parent ? parent : &GetTransform());
    auto* slot = object.GetComponent<CharacterAnimatorParam>();
    CHECK(slot != nullptr);
    slot->IsPoolObject = true;
    ++created;
    return *slot;
}

void AnimatorPooling::DeRegister(CharacterAnimatorParam& slot) {
    slot.GetTransform().SetParent(parent ? parent : &GetTransform(), engine::KeepWorldPosition::No);
    slot.Reset();
    data.push_back(engine::HandleOf(slot));
}

void AnimatorPooling::DeRegister(const std::vector<CharacterAnimatorParam*>& slots) {
    for (CharacterAnimatorParam* slot : slots) {
        DeRegister(*slot);
    }
}
