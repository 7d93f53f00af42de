/*
 * Places objects in a tree of parents. A point goes from local to parent space by scaling, turning
 * about z and then shifting, and so on up to the root; the inverse undoes this from the root down.
 * World values are not cached: each query walks the ancestors, so a changed parent shows at once.
 */
#include "engine/transform.h"

#include <algorithm>
#include "engine/game_object.h"

namespace engine {
namespace {

Vec3 RotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    Vec2 turned = v.XY().Rotated(DegreesToRadians(degrees));
    return {turned.x, turned.y, v.z};
}

Vec3 SafeDivide(Vec3 v, Vec3 s) {
    // A zero scale gives 0 instead of infinity or NaN; the flattened coordinate cannot be
    // recovered.
    auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    // With scale 2, a half turn and position (5, 0), the point (1, 0) becomes (2, 0), then (-2,
    // 0), then (3, 0).
    Vec3 p = RotateZ(Scale(local, localScale_), localEuler_.z) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes the steps in reverse order: (3, 0) becomes (-2, 0), then (2, 0), then (1, 0).
    return SafeDivide(RotateZ(inParent - localPosition_, -localEuler_.z), localScale_);
}

Vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Vec3 Transform::EulerAngles() const {
    return parent_ ? parent_->EulerAngles() + localEuler_ : localEuler_;
}

Vec3 Transform::LossyScale() const {
    return parent_ ? Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* parent, KeepWorldPosition keep) {
    if (parent == parent_ || parent == this) return;
    // Taken before the links change, because these values are computed through the current parent.
    Vec3 worldPosition = Position();
    Vec3 worldEuler = EulerAngles();
    Vec3 worldScale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep == KeepWorldPosition::Yes) {
        SetPosition(worldPosition);
        // A world angle of 90 under a parent at 30 becomes a local 60; a world scale of 3 under a
        // parent scale of 2 becomes 1.5.
        localEuler_ = parent_ ? worldEuler - parent_->EulerAngles() : worldEuler;
        localScale_ = parent_ ? SafeDivide(worldScale, parent_->LossyScale()) : worldScale;
    }
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_) {
        if (child->owner_.Name() == childName) return child;
    }
    return nullptr;
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size() - 1);
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the removal, so the index counts the other siblings only: among four, an index
    // of 9 becomes 3, the last place.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

size_t Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) -
                               siblings.begin());
}

}  // namespace engine
