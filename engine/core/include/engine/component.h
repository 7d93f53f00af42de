// The base of every behaviour attached to an object: empty hooks the world calls.
#pragma once

#include <type_traits>

#include "engine/handle.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;    // defined by the physics module
struct Collision;  // defined by the physics module

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    // Disabling stops the per-frame hooks and calls OnDisable; enabling calls OnEnable.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True from the moment Destroy is asked until the object is gone.
    bool IsBeingDestroyed() const { return destroyRequested_; }

    Handle<Component> GetHandle() const { return handle_; }

protected:
    // Creation: once, when the object is first active (after the whole template or scene
    // that created it has been built).
    virtual void Awake() {}
    // Once, before the first Update of this component.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Once per physics step of 0.02 s, before the physics world steps.
    virtual void FixedUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts, dispatched after the physics step that found them.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend Handle<T> HandleOf(T& component);

    GameObject* owner_ = nullptr;
    std::shared_ptr<const SlotTable> table_;
    SlotTable::Slot slot_;
    Handle<Component> handle_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // whether OnEnable ran without a matching OnDisable
    bool destroyRequested_ = false;
};

// A typed handle to a component, reading empty once the component is destroyed.
template <class T>
Handle<T> HandleOf(T& component) {
    static_assert(std::is_base_of_v<Component, T>);
    return Handle<T>(component.table_, component.slot_, &component);
}

}  // namespace engine
