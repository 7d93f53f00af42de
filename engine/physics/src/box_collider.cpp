/*
 * Holds a box's unscaled size; changing it rebuilds the live fixture.
 */
#include "engine/box_collider.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    Rebuild();
}

ColliderShape BoxCollider2D::Shape() const {
    return {ColliderShape::Kind::Box, size_, 0};
}

}  // namespace engine
