/*
 * Holds life as a fraction from 0 to 1 and shows it, rounded to hundredths, on the life bar and
 * the HUD. Damage and healing both pass through OnLifeChange, which clamps; once no life is left,
 * a local fighter goes on to its death controller.
 */
#include "client/fighter/controller_health.h"

#include <cmath>

#include "client/fighter/base_player_instance.h"
#include "client/fighter/controller_death.h"
#include "client/fighter/player_instance.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {

// Two decimals, a midpoint going to the even neighbour.
float RoundToHundredths(float value) {
    // In the default rounding mode 0.125 becomes 12.5, then 12, and so 0.12.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

}  // namespace

void ControllerHealth::OnLifeChange(float change) {
    life += change;
    life = life < 0 ? 0 : (life > 1 ? 1 : life);
    healthReference = RoundToHundredths(life);
}

void ControllerHealth::OnDamage(float value, int opponentNetworkId) {
    PlayerInstance* local = _instance->Local();
    if (local && local->Dead) return;
    OnLifeChange(-value);
    UpdateRenderer(healthReference);
    // Five fifths of float life leave a residue of a few 1e-8: that is no life.
    if (life > kNoLifeLeft) return;
    life = 0;
    healthReference = 0;
    if (local) local->ControllerDeath()->ExternalDeath(opponentNetworkId);
}

void ControllerHealth::OnMeleeDamage(float value, int opponentNetworkId) {
    // Here value is a rate per second, whereas OnDamage takes a finished amount.
    OnDamage(value * GetWorld().Time().DeltaTime(), opponentNetworkId);
}

void ControllerHealth::ExternalIncrease(float value) {
    OnLifeChange(value);
    UpdateRenderer(healthReference);
}

void ControllerHealth::UpdateRenderer(float value) {
    if (lifeTransform) lifeTransform->SetLocalScale({value, 1, 1});
    if (IMatchHud* hud = _instance->arena.hud.Get()) hud->SetHeath(value);
}

void ControllerHealth::UpdateOpponentHealth(float value) {
    // Only the displayed value changes; life and the HUD are left alone.
    healthReference = value;
    if (lifeTransform) lifeTransform->SetLocalScale({value, 1, 1});
}
