/*
 * Keeps the on/off switches of objects and components and hands each effective change to the
 * world, which runs the callbacks. An object counts as active only while it and its ancestors are
 * all switched on.
 */
#include "engine/game_object.h"

#include "base/check.h"
#include "engine/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    CHECK(layer >= 0 && layer < 32);
    layer_ = layer;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        if (!t->GetGameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Read before the flag changes, because the world compares the old and new state to see
    // whether anything really switched.
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    world_.OnActivationChanged(*this, wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // Comes last, since Awake may run inside this call and needs the owner set.
    world_.OnComponentAttached(c);
}

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

World& Component::GetWorld() const {
    return owner_->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Here only the flag is recorded; AwakeAndEnable reads it once the object becomes active.
    if (!awoken_ || !owner_->ActiveInHierarchy()) return;
    World& world = owner_->GetWorld();
    if (enabled) {
        world.CallOnEnable(*this);
    } else {
        world.CallOnDisable(*this);
    }
}

}  // namespace engine
