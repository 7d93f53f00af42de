// What a launch reads from the fighter that owns it, at the moment of the launch, and the
// pool it goes to.
#pragma once

#include <vector>

#include "client/techniques/technique_component.h"
#include "client/techniques/technique_request.h"

class BasePlayerInstance;
class TechniqueCustomObject;
class TechniquePooling;

// Position of its visual object, facing, owner kind, layer, power, network id and the
// identity of the fighter's transform. No finish notification.
TechniqueRequest LaunchFrom(BasePlayerInstance& fighter, const TechniqueProperty& property,
                            engine::Vec2 offset, int colorIndex);

// The arena's technique pool, or null (logged) when the scene has none.
TechniquePooling* ArenaTechniquePool();

// The technique's charge-up effect, when it has one, at the fighter and facing its way.
void ShowChargeUp(BasePlayerInstance& fighter, const TechniqueCustomObject& technique);

// Returns the held objects still out to the pool without an explosion, the last first, and
// empties the list.
void ReturnHeldObjects(std::vector<TechniqueUse>& held);
