// Authored visual effects: explosions, melee hit sparks and technique charge-ups.
#pragma once

#include <string>
#include <vector>

#include "client/frame/enum_names.h"
#include "engine/math.h"

enum class EffectType { Explosion = 0, Combat = 1, Other = 2 };

template <>
struct EnumNames<EffectType> {
    static constexpr std::array<EnumEntry<EffectType>, 3> entries{{
        {EffectType::Explosion, "Explosion"},
        {EffectType::Combat, "Combat"},
        {EffectType::Other, "Other"},
    }};
};

// One renderer variant: a charge-up effect has one per technique colour index.
struct EffectRendererData {
    std::string icon;       // sprite name
    std::string animation;  // animator controller name
};

struct EffectProperty {
    std::string name;  // how other records name this effect
    EffectType type = EffectType::Other;
    std::vector<EffectRendererData> data;
    float coolDown = 0.5f;
    std::string soundEffect;  // empty: no sound
    engine::Vec2 offset;
};

// One category of the effect pool's database.
struct EffectData {
    EffectType type = EffectType::Other;
    std::vector<const EffectProperty*> data;

    const EffectProperty* GetData(size_t index) const {
        return index < data.size() ? data[index] : nullptr;
    }
};
