// The pool's handle of one technique object: whether it is out, and its parts.
#pragma once

#include <cstdint>

#include "client/techniques/timed_step.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Collider;
}
class BaseSpecialArt;
class TechniqueMovement;
class TechniqueConfiguration;
class TechniquePooling;

class TechniqueComponent : public engine::Component {
public:
    // The technique object whose contact part that collider is, or null: how a fighter
    // that is touched reads the technique's damage type, power and owner.
    static TechniqueComponent* FromContact(const engine::Collider& contact);

    TechniqueConfiguration& Configuration() const { return *configuration; }
    // The launch this object is out for: it counts up with every launch.
    uint64_t Launch() const { return launch; }

    bool enable = false;
    BaseSpecialArt* art = nullptr;
    TechniqueMovement* movement = nullptr;
    TechniqueConfiguration* configuration = nullptr;

    // Pool bookkeeping, set by the pool.
    engine::Handle<TechniquePooling> pool;
    uint64_t launch = 0;
    TimedStep destroyTimer;
};

// One launch of a pooled object, as its owner remembers it: the object may have ended and
// gone out again for someone else since, which IsOut tells apart.
struct TechniqueUse {
    engine::Handle<TechniqueComponent> object;
    uint64_t launch = 0;

    static TechniqueUse Of(TechniqueComponent& object) {
        return {engine::HandleOf(object), object.Launch()};
    }
    bool IsOut() const {
        const TechniqueComponent* o = object.Get();
        return o && o->enable && o->Launch() == launch;
    }
};
