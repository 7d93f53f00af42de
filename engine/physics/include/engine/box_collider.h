// An axis-aligned box collider (turned with its body when the body turns).
#pragma once

#include "engine/collider.h"

namespace engine {

class BoxCollider2D : public Collider {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);  // world units before the transform's scale

protected:
    ColliderShape Shape() const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
