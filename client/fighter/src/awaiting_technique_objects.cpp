// Until the pooled technique objects and effects are in: a technique object's hit and the
// melee hit's effect do nothing yet. Goes when they land.
#include "client/fighter/controller_collider.h"
#include "fighter_presentation.h"

void ControllerCollider::OnTechniqueContact(engine::Collider&) {}

namespace fighter {
void ShowCombatEffect(BasePlayerInstance&, engine::Vec2) {}
}  // namespace fighter
