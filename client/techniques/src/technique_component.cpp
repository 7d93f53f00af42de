/*
 * Finds the technique behind a contact: from the touched object's collider part to its
 * configuration, and from there to the component. Null means that no configured technique part was
 * touched.
 */
#include "client/techniques/technique_component.h"

#include "client/techniques/technique_collider.h"
#include "client/techniques/technique_configuration.h"
#include "engine/collider.h"
#include "engine/game_object.h"

TechniqueComponent* TechniqueComponent::FromContact(const engine::Collider& contact) {
    const auto* part = contact.GetGameObject().GetComponent<TechniqueCollider>();
    if (!part || !part->Configuration()) return nullptr;
    return &part->Configuration()->Components();
}
