/*
 * Holds a circle's unscaled radius; changing it rebuilds the live fixture.
 */
#include "engine/circle_collider.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

ColliderShape CircleCollider2D::Shape() const {
    return {ColliderShape::Kind::Circle, {}, radius_};
}

}  // namespace engine
