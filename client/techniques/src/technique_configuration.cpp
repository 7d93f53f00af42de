/*
 * Loads one launch's request into a pooled technique object and passes its end on to the pool.
 * Configure replaces the movement, mirroring, power, collider shape and owner tags that the
 * previous launch left behind. The pool sets the layer and position in separate calls afterwards.
 */
#include "client/techniques/technique_configuration.h"

#include <cmath>

#include "base/check.h"
#include "client/records/technique_property.h"
#include "client/techniques/object_tags.h"
#include "client/techniques/technique_collider.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_movement.h"
#include "client/techniques/technique_pooling.h"
#include "engine/circle_collider.h"
#include "engine/game_object.h"

void TechniqueConfiguration::Configure(const TechniqueRequest& request) {
    const TechniqueProperty& property = *request.property;
    // Only the address is kept, so the record must outlive the flight: contacts and the explosion
    // still read it.
    localProperty = &property;
    onFinishTechnique = request.onFinish;
    playerNetworkId = request.networkId;
    ownerInstanceId = request.ownerInstanceId;
    _techniqueCollider->Configure(property.type, *this);

    // A blast travels along its own object's x, which the mirror below turns to the facing.
    engine::Vec2 direction = property.type == TechniqueType::Blast
                                 ? engine::Vec2{1, 0}
                                 : engine::Vec2{request.facing, 0};
    // With facing -1 a ball gets the direction (-1, 0). A blast's head keeps (1, 0) and still goes
    // left, because its parent's x scale is negative.
    _components->movement->Configure(property.attributes.speed, direction);

    objectScale = request.facing;
    engine::Transform& object = specialObject->GetTransform();
    engine::Vec3 scale = object.LocalScale();
    // Set from the template's size, not multiplied: a reused object keeps no earlier mirror.
    object.SetLocalScale({std::abs(scale.x) * request.facing, scale.y, scale.z});

    specialPower = request.power;

    baseCollider->SetOffset(property.collider.offSet);
    baseCollider->SetRadius(property.collider.radius);

    // One tag is added and the other removed each time, because the object may last have served
    // the other side.
    engine::MultiTags& tags = specialHeadTransform->GetGameObject().Tags();
    if (request.owner == TechniqueOwner::LocalPlayer) {
        tags.Add(ObjectTags::kPlayerTechnique);
        tags.Remove(ObjectTags::kOpponentTechnique);
    } else {
        tags.Add(ObjectTags::kOpponentTechnique);
        tags.Remove(ObjectTags::kPlayerTechnique);
    }
}

void TechniqueConfiguration::ConfigureLayer(int layer) {
    // The layer goes on the head because the collider sits there.
    specialHeadTransform->GetGameObject().SetLayer(layer);
}

void TechniqueConfiguration::SetPosition(engine::Vec2 position) {
    engine::Transform& object = specialObject->GetTransform();
    object.SetPosition({position.x, position.y, object.Position().z});
}

void TechniqueConfiguration::Disable(engine::Vec2 position, TechniqueHit hit) {
    TechniquePooling* pool = _components->pool.Get();
    // The pool links itself when it creates the object, and Configure sets the property, so both
    // hold for a launched object.
    CHECK(pool && localProperty);
    pool->DisableTechnique(position, *localProperty, hit, *_components);
}

void TechniqueConfiguration::EnableTrigger(TriggerState state) {
    // The flag follows the collider, so the pool can see a trigger that was switched off and
    // restore it.
    colliderStatus = state == TriggerState::On;
    baseCollider->SetEnabled(colliderStatus);
}
