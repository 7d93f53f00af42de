/*
 * Shows short-lived effects from a pool that grows on demand. A request takes an idle object or
 * makes one, dresses it, places and mirrors it, and starts its hide timer. The frame update hides
 * the objects whose timer has run out, which frees them for reuse. The enable flag decides whether
 * an object is in use.
 */
#include "client/techniques/effect_pooling.h"

#include <spdlog/spdlog.h>

#include "art_assets.h"
#include "base/check.h"
#include "client/techniques/effect_configuration.h"
#include "client/techniques/technique_templates.h"
#include "engine/game_object.h"

thread_local engine::Handle<EffectPooling> EffectPooling::instance;

void EffectPooling::Awake() {
    instance = engine::HandleOf(*this);
    // A template that was set beforehand is kept; this one is the fallback.
    if (!objectReference) objectReference = BuildEffectObject;
}

EffectConfiguration* EffectPooling::RequestEffect(const EffectProperty& effect,
                                                  engine::Vec2 position, float direction,
                                                  int rendererIndex) {
    // Checked before an object is taken, so a bad index leaves the pool untouched.
    if (rendererIndex < 0 || static_cast<size_t>(rendererIndex) >= effect.data.size()) {
        spdlog::warn("effect {} has no renderer {}", effect.name, rendererIndex);
        return nullptr;
    }
    EffectConfiguration& configuration = FreeEffect();
    configuration.Configure(effect.data[static_cast<size_t>(rendererIndex)]);
    ArtAssets::Of(GetWorld()).PlayOnce(effect.soundEffect);
    // From here on FreeEffect passes over this object, until Hide clears the flag.
    configuration.enable = true;

    engine::Vec2 placed =
        position + engine::Vec2{effect.offset.x * direction, effect.offset.y * direction};
    engine::Transform& transform = configuration.Transform();
    transform.SetPosition({placed.x, placed.y, 0});
    // A direction of 0 takes leftVector, as only positive values take the other.
    engine::Vec2 scale = direction > 0 ? rightVector : leftVector;
    transform.SetLocalScale({scale.x, scale.y, 1});
    configuration.hideTimer.Start(GetWorld().Time(), effect.coolDown);
    return &configuration;
}

EffectConfiguration* EffectPooling::RequestRandomEffect(EffectType type, engine::Vec2 position,
                                                        float direction) {
    for (const EffectData& category : effectDatabase) {
        if (category.type != type) continue;
        // Only the first category of the type counts: an empty one ends the search with the same
        // warning as a missing one.
        if (category.data.empty()) break;
        int pick = GetWorld().GetRandom().Range(0, static_cast<int>(category.data.size()));
        const EffectProperty* effect = category.GetData(static_cast<size_t>(pick));
        return effect ? RequestEffect(*effect, position, direction, 0) : nullptr;
    }
    spdlog::warn("no effect of type {}", static_cast<int>(type));
    return nullptr;
}

size_t EffectPooling::LiveCount() const {
    size_t live = 0;
    for (const auto& handle : objectData) {
        if (const EffectConfiguration* effect = handle.Get(); effect && effect->enable) ++live;
    }
    return live;
}

void EffectPooling::Update() {
    const engine::FrameTime& time = GetWorld().Time();
    for (const auto& handle : objectData) {
        EffectConfiguration* effect = handle.Get();
        if (effect && effect->hideTimer.Expire(time)) effect->Hide();
    }
}

// Returns the first idle object and makes a new one only when none is idle. The flag is left for
// the caller to set; until then a second call would return the same object.
EffectConfiguration& EffectPooling::FreeEffect() {
    for (const auto& handle : objectData) {
        EffectConfiguration* effect = handle.Get();
        if (effect && !effect->enable) return *effect;
    }
    engine::GameObject& object = GetWorld().Instantiate(objectReference);
    auto* effect = object.GetComponent<EffectConfiguration>();
    CHECK(effect);
    objectData.push_back(engine::HandleOf(*effect));
    return *effect;
}
