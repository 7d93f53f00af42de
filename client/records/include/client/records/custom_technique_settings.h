// How one technique is launched: spawn offset, energy cost, launch delay and charge-up
// effect. Every fighter takes these from the Human race's list, keyed by `configId`.
#pragma once

#include "client/records/effect_property.h"
#include "engine/math.h"
#include "engine/protected.h"

class CustomTechniqueSettings {
public:
    int id = 0;
    engine::Vec2 offset;
    engine::Protected<float> mp;
    engine::Protected<float> time;
    const EffectProperty* effect = nullptr;  // may be absent

    int Id() const { return id; }
    engine::Vec2 Offset() const { return offset; }
    const engine::Protected<float>& MP() const { return mp; }
    float Time() const { return time.Get(); }
    const EffectProperty* Effect() const { return effect; }
};
