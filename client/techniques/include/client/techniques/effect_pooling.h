// The arena's one pool of short visual effects (explosions, melee hits, charge-ups): a
// hidden effect object is reused for each request, or a new one made, and hidden again
// after its effect's time. Effect objects live as long as the scene.
#pragma once

#include <vector>

#include "client/records/effect_property.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/world.h"

class EffectConfiguration;

class EffectPooling : public engine::Component {
public:
    // Shows the variant `rendererIndex` of the effect at the position plus the effect's
    // offset times the direction (both axes), facing right when the direction is above 0,
    // left otherwise. Null, logged, when the effect has no such variant.
    EffectConfiguration* RequestEffect(const EffectProperty& effect, engine::Vec2 position,
                                       float direction, int rendererIndex);
    // A random effect of the first category of that type, variant 0. Null, logged, when the
    // database has no effect of that type.
    EffectConfiguration* RequestRandomEffect(EffectType type, engine::Vec2 position,
                                             float direction);
    // Effects showing now.
    size_t LiveCount() const;

    // The pool of the scene, set when the pool comes alive.
    static thread_local engine::Handle<EffectPooling> instance;

    // The effect object's template; the default one when empty.
    engine::TemplateBuilder objectReference;
    std::vector<EffectData> effectDatabase;
    // In creation order.
    std::vector<engine::Handle<EffectConfiguration>> objectData;
    engine::Vec2 rightVector{1, 1};
    engine::Vec2 leftVector{-1, 1};

protected:
    void Awake() override;
    // Hides the effects whose time is over.
    void Update() override;

private:
    EffectConfiguration& FreeEffect();
};
