// The templates of the pools' objects: one technique object per TechniqueType (a ball in
// one object; a blast whose head travels under it) and the effect object.
#pragma once

#include <vector>

#include "client/techniques/technique_pooling.h"
#include "engine/world.h"

// Technique art draws under the fighters' layers; effects draw over them.
inline constexpr int kEffectSortingOrder = 300;

engine::GameObject& BuildEnergyBallObject(engine::World& world);
engine::GameObject& BuildBlastObject(engine::World& world);
engine::GameObject& BuildEffectObject(engine::World& world);

// The two technique templates, by the value of TechniqueType.
std::vector<SpecialObjectData> TechniqueTemplates();
