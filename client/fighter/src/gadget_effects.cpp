/*
 * Applies a gadget to the local fighter by number: 0 gives health, 1 requests a transformation
 * upwards and 2 gives energy. Other numbers do nothing.
 */
#include "client/fighter/gadget_effects.h"

#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/player_instance.h"

void SetGadget(PlayerInstance& fighter, int gadgetId) {
    switch (gadgetId) {
        case 0:
            fighter.Health()->ExternalIncrease(kGadgetHealth);
            break;
        case 1:
            // Skips the full soul points test that InputTransformation makes.
            fighter.TransformationController()->RequestTransformation(TransformationStep::Up);
            break;
        case 2:
            fighter.ControllerCharging()->ExternalEnergy(kGadgetEnergy);
            break;
        default:
            break;
    }
}
