// How one technique object is set up for a launch (owner, asset, mirror, power, contact
// area, tags and layer) and what a fighter that it touches reads from it.
#pragma once

#include <cstdint>

#include "client/techniques/technique_finish.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class CircleCollider2D;
class GameObject;
class Transform;
}  // namespace engine
struct TechniqueProperty;
struct TechniqueRequest;
class TechniqueComponent;
class TechniqueCollider;

// What the contact that ended an object was.
enum class TechniqueHit { Other, Fighter };
enum class TriggerState { Off, On };

class TechniqueConfiguration : public engine::Component {
public:
    // Owner, finish notification, movement, mirror, power, contact area and tags.
    void Configure(const TechniqueRequest& request);
    void ConfigureLayer(int layer);
    void SetPosition(engine::Vec2 position);
    // Ends the object with an explosion at that position.
    void Disable(engine::Vec2 position, TechniqueHit hit);
    void EnableTrigger(TriggerState state);

    uintptr_t OwnerInstanceId() const { return ownerInstanceId; }
    int PlayerNetworkId() const { return playerNetworkId; }
    const TechniqueProperty* Property() const { return localProperty; }
    engine::Transform& HeadTransform() const { return *specialHeadTransform; }
    const TechniqueFinishHook& OnFinishTechnique() const { return onFinishTechnique; }
    float SpecialPower() const { return specialPower; }
    float ObjectScale() const { return objectScale; }
    TechniqueComponent& Components() const { return *_components; }
    bool ColliderStatus() const { return colliderStatus; }

    // Parts, set on the template.
    TechniqueComponent* _components = nullptr;
    TechniqueCollider* _techniqueCollider = nullptr;
    engine::GameObject* specialObject = nullptr;
    // The contact part: it carries the tags and the physics layer.
    engine::Transform* specialHeadTransform = nullptr;
    engine::CircleCollider2D* baseCollider = nullptr;

    // This launch's values.
    int playerNetworkId = 0;
    uintptr_t ownerInstanceId = 0;
    const TechniqueProperty* localProperty = nullptr;
    TechniqueFinishHook onFinishTechnique;
    float specialPower = 0;
    // The owner's facing at launch: the horizontal mirror.
    float objectScale = 1;
    bool colliderStatus = true;
};
