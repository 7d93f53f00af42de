// The two damage rules: life lost per second of melee contact and per technique hit, from
// the attacker's power over the defender's defense, halved while blocking.
#pragma once

#include "client/records/technique_property.h"

enum class Guard { Open, Blocking };

namespace EasyTool {

class EasyDamageCalculator {
public:
    static float CalculeMeleeDamage(float opponentDamage, float playerDefense, Guard onDefense);
    static float CalculeTechniqueDamage(TechniqueDamageType type, float opponentDamage,
                                        float playerDefense, Guard onDefense);

    // The attacker-to-defender ratio of the last calculation.
    static inline thread_local float damageReference = 0;
};

}  // namespace EasyTool
