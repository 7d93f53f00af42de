// The arena's pool of rig slots, shared by every fighter of the scene: slots given back by
// one fighter's rig are lent to the next instead of being built again.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/world.h"

class CharacterAnimatorParam;

class AnimatorPooling : public engine::Component {
public:
    // The first free slot, or a new one made from `objectReference` and marked as a pool
    // object. The slot stays hidden under `parent` until its rig places it.
    CharacterAnimatorParam& Request();
    // Takes slots back: each is reset, hidden and parked under `parent`.
    void DeRegister(CharacterAnimatorParam& slot);
    void DeRegister(const std::vector<CharacterAnimatorParam*>& slots);

    size_t FreeCount() const { return data.size(); }
    size_t CreatedCount() const { return created; }

    std::vector<engine::Handle<CharacterAnimatorParam>> data;
    // Where free slots are parked; the pool's own object when none is set.
    engine::Transform* parent = nullptr;
    // The slot template; BuildAnimatorSlot when none is set.
    engine::TemplateBuilder objectReference;

protected:
    void Awake() override;

private:
    size_t created = 0;
};
