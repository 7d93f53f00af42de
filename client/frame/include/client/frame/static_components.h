// The service hub: created once by the first scene, kept across every scene load, owner
// of the long-lived managers that the rest of the game reaches through `instance`.
#pragma once

#include "client/frame/static_components_fields.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class World;
}

class StaticComponents : public engine::Component, public StaticComponentsFields {
public:
    // The name of the hub's template and of the object made from it.
    static constexpr const char* kTemplateName = "Static Components";

    // The hub; when there is none yet, it is made in that world from its template at the
    // origin.
    static StaticComponents* Instance(engine::World& world);

    // Per thread: each thread runs its own client world (bots run many in one process).
    static thread_local engine::Handle<StaticComponents> instance;

protected:
    void Awake() override;
};
