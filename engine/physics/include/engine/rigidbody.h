// A 2D rigid body: the object's transform follows it after every physics step, and the
// colliders on the object and its children move with it.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class Collider;
class GameObject;

enum class BodyType { Dynamic, Kinematic };
// Whether a change of body type also stops the body.
enum class VelocityOnSwitch { Keep, Zero };
enum class ForceMode { Force, Impulse };

class Rigidbody2D : public Component {
public:
    BodyType Type() const { return type_; }
    bool IsKinematic() const { return type_ == BodyType::Kinematic; }
    // A kinematic body moves by its velocity only: no gravity, not pushed by contacts.
    void SetBodyType(BodyType type, VelocityOnSwitch velocity = VelocityOnSwitch::Keep);

    Vec2 Velocity() const;  // units per second
    void SetVelocity(Vec2 velocity);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);  // per second, slows the velocity exponentially
    // On by default: the body does not turn.
    bool FixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);
    float Mass() const;
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);

    Vec2 Position() const;
    // Moves the body at once (a teleport); the transform follows.
    void SetPosition(Vec2 position);

    // Physics internals.
    b2Body* Body() const { return body_; }
    void SyncFromTransform();
    void SyncToTransform();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ReattachColliders();
    void ReattachColliders(GameObject& object);

    b2Body* body_ = nullptr;
    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_;  // while there is no body
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    bool fixedRotation_ = true;
    Vec3 syncedPosition_;
    float syncedAngle_ = 0;
    // The colliders a leaving body hands back, kept for its capacity.
    std::vector<Collider*> carried_;
};

}  // namespace engine
