// What a solid contact reports to each of its two objects, from that object's side.
#pragma once

#include "engine/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody2D;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody2D* rigidbody = nullptr;  // the other collider's body, or null when it has none
    GameObject* gameObject = nullptr;  // the other collider's object
    Vec2 point;                        // world units
    Vec2 normal;                       // points from the other object towards this one
    Vec2 relativeVelocity;             // the other's velocity minus this one's, units per second
};

}  // namespace engine
