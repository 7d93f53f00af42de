/*
 * Turns the fighter's physics contacts into damage, pickups or defeat. A technique hurts once per
 * contact, on entering; a melee hit box is remembered on entering along with its damage, and each
 * later stay step applies a share of it. Touching the lethal layer defeats the fighter outright.
 * Damage weighs the attacker's strength against this fighter's defense and guard before it goes to
 * the health controller.
 */
#include "client/fighter/controller_collider.h"

#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_death.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/easy_damage_calculator.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_instance.h"
#include "client/records/technique_property.h"
#include "client/techniques/object_tags.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_configuration.h"
#include "engine/collider.h"
#include "engine/collision.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace {

Guard GuardOf(const PlayerInstance& fighter) {
    return fighter.OnBlock ? Guard::Blocking : Guard::Open;
}

template <class T>
T* FindOn(engine::GameObject& object) {
    // Testing by dynamic_cast also finds a component through an interface it implements, such as
    // IGadgetPickup; the first match wins.
    for (const auto& component : object.Components()) {
        if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
}

}  // namespace

void ControllerCollider::OnTechniqueContact(engine::Collider& other) {
    if (!other.GetGameObject().Tags().Has(hostileTechniqueTag)) return;
    TechniqueComponent* technique = TechniqueComponent::FromContact(other);
    if (!technique) return;
    techniqueAcess = engine::HandleOf(*technique);
    const TechniqueConfiguration& launch = technique->Configuration();
    if (!launch.Property()) return;
    float damage = EasyTool::EasyDamageCalculator::CalculeTechniqueDamage(
        launch.Property()->damageType, launch.SpecialPower(),
        _instance->Attributes()->AttributeDefense(), GuardOf(*_instance));
    _instance->Health()->OnDamage(damage, launch.PlayerNetworkId());
}

void ControllerCollider::OnTriggerEnter(engine::Collider& other) {
    // While the fighter performs a technique, new contacts are ignored altogether: no technique
    // damage, no pickup, and no newly remembered hit box for OnTriggerStay.
    if (!_instance || _instance->Dead || _instance->OnTechnique) return;
    engine::GameObject& object = other.GetGameObject();
    OnTechniqueContact(other);
    if (object.Tags().Has(ObjectTags::kOpponentCollider)) {
        auto* hitBox = object.GetComponent<OpponentCollider>();
        OpponentController* attacker = hitBox ? hitBox->Controller() : nullptr;
        if (attacker && attacker->Attributes()) {
            // Kept as a handle because the attacker's hit box may be destroyed while it still
            // touches; OnTriggerStay tests it at each step.
            opponentAcess = engine::HandleOf(*hitBox);
            damage = EasyTool::EasyDamageCalculator::CalculeMeleeDamage(
                attacker->Attributes()->AttributePower(),
                _instance->Attributes()->AttributeDefense(), GuardOf(*_instance));
        }
    }
    if (object.Tags().Has(ObjectTags::kGadget)) {
        if (IGadgetPickup* gadget = FindOn<IGadgetPickup>(object)) gadget->GetGadget(*_instance);
    }
}

// Melee damage runs for as long as the remembered hit box itself touches the fighter, with
// the damage and guard of the moment it touched.
void ControllerCollider::OnTriggerStay(engine::Collider& other) {
    if (!_instance || _instance->Dead) return;
    OpponentCollider* hitBox = opponentAcess.Get();
    if (!hitBox || !hitBox->Controller()) return;
    // Stay events arrive for other touching objects too; without this comparison each of them
    // would apply the melee damage again.
    if (&hitBox->GetGameObject() != &other.GetGameObject()) return;
    // The stored damage is a rate per second: 0.5 at a fixed step of 0.02 seconds takes 0.01 life
    // per step.
    _instance->Health()->OnDamage(damage * GetWorld().Time().FixedDeltaTime(),
                                  hitBox->Controller()->OpponentNetworkId());
}

void ControllerCollider::OnCollisionEnter(const engine::Collision& collision) {
    if (!_instance || _instance->Dead || !collision.gameObject) return;
    if (collision.gameObject->Layer() != kLethalZoneLayer) return;
    // No opponent caused this, so the defeat is reported with the fighter's own network id.
    _instance->ControllerDeath()->ExternalDeath(_instance->NetworkID());
}
