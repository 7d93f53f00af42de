/*
 * Decides what a technique's contact with another collider means: nothing, or the end of the
 * technique by hitting a fighter or something else. Filters run first, for an object already
 * ended, the owner's own body and the switches in the record, followed by the rule for two
 * techniques meeting. Whatever passes them ends the object through its configuration, which hands
 * it to the pool.
 */
#include "client/techniques/technique_collider.h"

#include "client/techniques/object_tags.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_configuration.h"
#include "client/techniques/technique_request.h"
#include "engine/collider.h"
#include "engine/game_object.h"

namespace {

// The owner's own body, and any part of it, such as a remote fighter's melee hit box.
bool BelongsTo(const engine::Transform& transform, uintptr_t ownerInstanceId) {
    // Climbs from the touched transform towards the root: a hit box two levels below the owner
    // matches on the third comparison.
    for (const engine::Transform* t = &transform; t; t = t->Parent()) {
        if (TransformInstanceId(*t) == ownerInstanceId) return true;
    }
    return false;
}

bool IsTechnique(const engine::GameObject& object) {
    return object.Tags().Has(ObjectTags::kPlayerTechnique) ||
           object.Tags().Has(ObjectTags::kOpponentTechnique);
}

bool IsSmallBall(const TechniqueProperty* property) {
    return property && property->damageType == TechniqueDamageType::SmallBall;
}

}  // namespace

void TechniqueCollider::Configure(TechniqueType techniqueType,
                                  TechniqueConfiguration& configuration) {
    type = techniqueType;
    techniqueConfiguration = &configuration;
}

void TechniqueCollider::OnTriggerEnter(engine::Collider& other) {
    TechniqueConfiguration& configuration = *techniqueConfiguration;
    // A contact found in the same step as an earlier one that ended the object.
    if (!configuration.Components().enable) return;
    // The pool enables a handle only after configuring it, so the property is set here.
    const TechniqueProperty* property = configuration.Property();
    const engine::GameObject& otherObject = other.GetGameObject();
    if (BelongsTo(otherObject.GetTransform(), configuration.OwnerInstanceId())) return;
    if (property->collider.triggerOff) return;
    if (property->collider.ignoreGround && otherObject.CompareTag(ObjectTags::kGround)) return;

    // A small ball meeting a larger technique ends alone, and the larger one flies on. Two small
    // balls, or two larger ones, fall through to the end below, each in its own callback. A
    // technique whose component is not found counts as not small.
    if (IsTechnique(otherObject)) {
        const TechniqueComponent* otherTechnique = TechniqueComponent::FromContact(other);
        bool otherSmall = otherTechnique && IsSmallBall(otherTechnique->Configuration().Property());
        bool thisSmall = IsSmallBall(property);
        if (thisSmall && !otherSmall) {
            hitPlayer = false;
            configuration.Disable(objectTransform->Position().XY(), TechniqueHit::Other);
            return;
        }
        // The small ball ends itself.
        if (!thisSmall && otherSmall) return;
    }

    // The kind of hit chooses which of the record's offsets the explosion uses.
    hitPlayer =
        otherObject.CompareTag(ObjectTags::kProxy) || otherObject.CompareTag(ObjectTags::kPlayer);
    configuration.Disable(objectTransform->Position().XY(),
                          hitPlayer ? TechniqueHit::Fighter : TechniqueHit::Other);
}
