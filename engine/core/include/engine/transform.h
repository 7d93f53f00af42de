// Position, rotation and scale of an object relative to its parent.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;

enum class KeepWorldPosition { No, Yes };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    // Euler angles in degrees; 2D drawing uses z, a turn about y mirrors the sprite.
    Vec3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    // World-space values, composed through the parents. Rotation composes by adding
    // angles, which is exact for the 2D turns (about z) this engine draws.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Vec3 EulerAngles() const;
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, KeepWorldPosition keep = KeepWorldPosition::Yes);
    const std::vector<Transform*>& Children() const { return children_; }
    Transform* Find(std::string_view childName) const;
    // Moves this transform to the end of its parent's children (drawn last among siblings).
    void SetAsLastSibling();
    void SetSiblingIndex(size_t index);
    size_t SiblingIndex() const;

private:
    GameObject& owner_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
