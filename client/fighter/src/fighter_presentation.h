// What the fighter's controllers show and play: animation triggers on the rig, the
// charging aura, and the numbered sound effects.
#pragma once

#include <string>

#include "engine/math.h"

class BasePlayerInstance;
class PlayerInstance;
class IEasyUpdate;

namespace fighter {

// The effect numbers of the hub's sound table.
enum class SoundEffect {
    MeleeHit = 1,
    MeleeMiss = 2,
    Jump = 3,
    Charge = 4,
    Defeat = 5,
    Transform = 9,
};

void PlayAnimation(BasePlayerInstance& fighter, const std::string& trigger);
// The last trigger again, so that a rebuilt rig shows it.
void ReplayAnimation(BasePlayerInstance& fighter);
// The last trigger set on the rig, empty before the first.
const std::string& LastAnimation(BasePlayerInstance& fighter);
void ShowAura(BasePlayerInstance& fighter, bool visible);
void PlaySound(SoundEffect effect);
// A random combat effect from the arena's effect pool at that point.
void ShowCombatEffect(BasePlayerInstance& fighter, engine::Vec2 point);
// The local fighter's dispatcher, for the controllers that run while registered.
void Register(PlayerInstance& fighter, IEasyUpdate& controller);
void Deregister(PlayerInstance& fighter, IEasyUpdate& controller);

}  // namespace fighter
