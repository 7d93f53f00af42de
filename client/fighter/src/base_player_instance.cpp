/*
 * Hands gains in life, energy and soul points, and a newly worn outfit item, to the component that
 * keeps each. Life reaches the health controller on whichever copy is called, while energy and
 * soul points take effect only where Local() yields a player instance.
 */
#include "client/fighter/base_player_instance.h"

#include "client/appearance/customize_character.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/player_instance.h"

void BasePlayerInstance::IncreaseLife(float value) {
    _health->ExternalIncrease(value);
}

void BasePlayerInstance::IncreaseEnergy(float value) {
    if (PlayerInstance* local = Local()) local->ControllerCharging()->ExternalEnergy(value);
}

void BasePlayerInstance::IncreaseSoulPoints(float value) {
    if (PlayerInstance* local = Local()) local->ControllerCharging()->ExternalSoulPoint(value);
}

// The bonus first counts at the fighter's next transformation, when the numbers are
// worked out again.
void BasePlayerInstance::InsertOutfit(const OverrideItem& outfit,
                                      const std::vector<AttributeProperty>& additions) {
    // This replaces the earlier bonus list, so additions has to hold the whole set.
    attributes->ConfigureAdditionalAttributes(additions);
    if (_customize) _customize->InsertElement(outfit);
}
