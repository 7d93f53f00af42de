/*
 * Applies an inventory item to a fighter according to its concrete type: a health item restores
 * values, and an outfit item adds a bonus and a part to the rig. Items of other types have no
 * effect.
 */
#include "client/fighter/inventory_item_effect.h"

#include "client/appearance/customize_character.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/player_instance.h"
#include "client/records/inventory_item.h"

namespace {

void ConfigureBean(const HealthInventoryItem& bean, BasePlayerInstance& fighter) {
    // The three flags are independent, so one bean can raise several values. Health works for any
    // fighter, but energy and soul points need the local one, whose charging controller holds
    // them.
    if (bean.increaseLife) fighter.Health()->ExternalIncrease(bean.lifeValue);
    PlayerInstance* local = fighter.Local();
    if (!local) return;
    if (bean.increaseMP) local->ControllerCharging()->ExternalEnergy(bean.mpValue);
    if (bean.increaseST) local->ControllerCharging()->ExternalSoulPoint(bean.stValue);
}

// The bonus first counts when the numbers are next worked out, at a transformation.
void ConfigurePowerUp(const OutfitInventoryItem& powerUp, BasePlayerInstance& fighter) {
    fighter.Attributes()->ConfigureAdditionalAttributes(powerUp.data);
    // The part is handed to the rig right away, and skipped if there is no rig.
    if (CustomizeCharacter* rig = fighter.Customize()) rig->InsertElement(powerUp.outfitData);
}

}  // namespace

void ConfigureItem(const BaseInventoryItem& item, BasePlayerInstance& fighter) {
    // A pointer cast yields null on a mismatch, which lets the next type be tried.
    if (const auto* bean = dynamic_cast<const HealthInventoryItem*>(&item)) {
        ConfigureBean(*bean, fighter);
    } else if (const auto* powerUp = dynamic_cast<const OutfitInventoryItem*>(&item)) {
        ConfigurePowerUp(*powerUp, fighter);
    }
}
