// The owner's finish notification of a held technique: called when the object ends, so the
// owner returns its held objects and leaves its technique state.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"

class ITechniqueFinish {
public:
    virtual ~ITechniqueFinish() = default;
    virtual void OnFinishTechnique() = 0;
};

// A notification that falls silent once its owner component is destroyed, so an object
// still out after its fighter is gone never calls into it.
class TechniqueFinishHook {
public:
    TechniqueFinishHook() = default;
    TechniqueFinishHook(ITechniqueFinish& target, const engine::Component& owner)
        : target_(&target), owner_(owner.GetHandle()) {}

    explicit operator bool() const { return target_ && owner_; }
    void operator()() const {
        if (*this) target_->OnFinishTechnique();
    }

private:
    ITechniqueFinish* target_ = nullptr;
    engine::Handle<engine::Component> owner_;
};
