/*
 * Finds the hub, building it from its template when there is none yet, and keeps it across scene
 * loads.
 */
#include "client/frame/static_components.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/world.h"

// Each thread has its own handle, so a hub made on one is not seen from another.
thread_local engine::Handle<StaticComponents> StaticComponents::instance;

StaticComponents* StaticComponents::Instance(engine::World& world) {
    if (StaticComponents* hub = instance.Get()) return hub;
    engine::GameObject* object = world.Instantiate(kTemplateName);
    if (!object) return nullptr;
    object->SetName(kTemplateName);
    return object->GetComponent<StaticComponents>();
}

void StaticComponents::Awake() {
    // The last hub created wins.
    instance = engine::HandleOf(*this);
    GetWorld().DontDestroyOnLoad(GetGameObject());
}
