/*
 * Divides attack by defence and then by a number chosen by the kind of hit. Defence must not be
 * zero. Attack 100 against defence 2 gives 50, so melee does 5, or 2.5 when blocked.
 */
#include "client/fighter/easy_damage_calculator.h"

namespace EasyTool {

float EasyDamageCalculator::CalculeMeleeDamage(float opponentDamage, float playerDefense,
                                               Guard onDefense) {
    damageReference = opponentDamage / playerDefense;
    return damageReference / (onDefense == Guard::Blocking ? 20.0f : 10.0f);
}

float EasyDamageCalculator::CalculeTechniqueDamage(TechniqueDamageType type, float opponentDamage,
                                                   float playerDefense, Guard onDefense) {
    damageReference = opponentDamage / playerDefense;
    // From the same 50, a small ball does about 3.3 and other techniques 10; blocking halves both.
    float divisor = type == TechniqueDamageType::SmallBall ? 15.0f : 5.0f;
    if (onDefense == Guard::Blocking) divisor *= 2;
    return damageReference / divisor;
}

}  // namespace EasyTool
