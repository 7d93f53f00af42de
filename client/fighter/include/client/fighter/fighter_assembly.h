// The fighter's components added to its object and wired to one another, for the fighter
// templates: what every fighter has, what only the local player's own has, and the driver
// of another player's copy. The templates then set what is theirs (colliders, layers, the
// ground probe, the combo, the rig's slot pool, the arena's side).
#pragma once

namespace engine {
class BoxCollider2D;
class Rigidbody2D;
class Transform;
}  // namespace engine
class BasePlayerInstance;
class OpponentController;
class PlayerInstance;

// Configuration, attributes, transformation, network view, trigger broadcaster, the rig on
// `visual` (the object the facing mirrors), the name label and life.
void AddFighterComponents(BasePlayerInstance& fighter, engine::Transform& visual);
// The local fighter's own controllers over its body: its dispatcher, commands, locomotion with
// the ground probe at `feet`, charging, block, combo, defeat, contacts and techniques.
void AddLocalControllers(PlayerInstance& fighter, engine::Rigidbody2D& body,
                         engine::Transform& feet);
// The driver of another player's copy, whose melee hits come from `damageCollider` (on an
// object of its own, tagged as an opponent's hit box; switched off until an attack plays),
// and the reproduction of its techniques.
OpponentController& AddOpponentDriver(BasePlayerInstance& fighter,
                                      engine::BoxCollider2D& damageCollider);
// Removes a fighter (the server's answer to a defeat, a player leaving): its rig's pooled slots
// go back to the arena's pool first, since the engine destroys children before their parent.
void DestroyFighter(BasePlayerInstance& fighter);
