// A circle collider; a non-uniform scale uses the larger of its x and y factors.
#pragma once

#include "engine/collider.h"

namespace engine {

class CircleCollider2D : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);  // world units before the transform's scale

protected:
    ColliderShape Shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
