// Authored technique definitions: what is launched (TechniqueProperty) and the catalogue
// entries that name a fighter animation, a HUD icon and the key of the launch settings.
#pragma once

#include <string>
#include <vector>

#include "client/frame/enum_names.h"
#include "engine/math.h"

enum class TechniqueType { EnergyBall = 0, Blast = 1 };
enum class TechniqueDamageType { EnergyBall = 0, Blast = 1, SmallBall = 2 };

template <>
struct EnumNames<TechniqueType> {
    static constexpr std::array<EnumEntry<TechniqueType>, 2> entries{{
        {TechniqueType::EnergyBall, "EnergyBall"},
        {TechniqueType::Blast, "Blast"},
    }};
};

template <>
struct EnumNames<TechniqueDamageType> {
    static constexpr std::array<EnumEntry<TechniqueDamageType>, 3> entries{{
        {TechniqueDamageType::EnergyBall, "EnergyBall"},
        {TechniqueDamageType::Blast, "Blast"},
        {TechniqueDamageType::SmallBall, "SmallBall"},
    }};
};

struct SpecialAttributesProperty {
    float speed = 0;
    float damage = 0;
};

struct ColliderProperties {
    bool triggerOff = false;
    bool ignoreGround = false;
    engine::Vec2 offSet;
    float radius = 0;
};

struct SpecialExplosionSettings {
    engine::Vec2 position;
    engine::Vec2 playerOffset;
    bool useScale = false;
};

struct RendererBlastSettings {
    std::string sprite;    // sprite name of a blast's head
    std::string material;  // sprite name of a blast's trail texture
};

// One colour variant of a technique's art; the colour index picks it by position.
struct TechniqueArtProperty {
    std::string name;
    std::string baseSprite;
    std::string animation;  // empty: a basic art switches its animator off
    RendererBlastSettings blastRenderer;
};

struct BlastSettings {
    float startWidth = 0;
    float endWidth = 0;
    float startPositionX = 0;
};

struct SpecialSettings {
    bool move = false;
    bool finishByCallback = false;
    bool onGround = false;
};

struct SpecialDestroySettings {
    bool Enable = false;
    float TimeToDestroy = 0;
    bool ShowExplosion = false;
};

struct TechniqueProperty {
    std::string name;  // how catalogue entries name this asset
    TechniqueType type = TechniqueType::EnergyBall;
    TechniqueDamageType damageType = TechniqueDamageType::EnergyBall;
    SpecialAttributesProperty attributes;
    ColliderProperties collider;
    SpecialExplosionSettings explosionSettings;
    std::vector<TechniqueArtProperty> artConfig;
    BlastSettings blastSettings;
    SpecialSettings settings;
    SpecialDestroySettings destroySettings;
    std::string soundEffect;  // empty: no sound
    int layer = 4;
};

// One entry of the technique catalogue; lookups go by its position in the catalogue.
struct TechniqueCustomProperty {
    int id = 0;
    int configId = 0;
    const TechniqueProperty* techniqueProperty = nullptr;
    std::string animation;  // fighter animation trigger
    std::string icon;       // HUD button sprite
};

struct BoxColliderProperty {
    float x = 0;
    float y = 0;
    float sizeX = 0;
    float sizeY = 0;
};

struct CircleColliderProperty {
    float x = 0;
    float y = 0;
    float r = 0;
};
