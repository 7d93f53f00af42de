// An object in a world: a name, tags, a layer, a transform and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/multi_tags.h"
#include "engine/transform.h"

namespace engine {

enum class IncludeInactive { No, Yes };

// Only World can create one, as the constructor is private. The object owns its components
// outright, while the pointers and references it hands out own nothing.
class GameObject {
public:
    // Components keep a raw pointer to their owner. Deleting the copy also rules out moving, so
    // that address holds for the object's whole life.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The engine tag (one text per object; "Untagged" by default).
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Looks at the single engine tag alone, by exact text; the set in Tags() is not searched.
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    MultiTags& Tags() { return multiTags_; }
    const MultiTags& Tags() const { return multiTags_; }

    // Physics layer, 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return world_; }
    Handle<GameObject> GetHandle() const { return handle_; }
    bool IsBeingDestroyed() const { return destroyRequested_; }

    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move, which leaves the local pointer null; the component itself stays
        // at the same heap address.
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            // The cast also matches classes derived from T. A component already asked to be
            // destroyed is skipped although it is still stored, while a disabled one is still
            // found.
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) found.push_back(t);
        }
        return found;
    }

    // Depth first, this object included.
    template <class T>
    T* GetComponentInChildren(IncludeInactive inactive = IncludeInactive::No) const {
        // Under No, an inactive object hides its whole subtree, but the caller's loop goes on to
        // the next sibling.
        if (inactive == IncludeInactive::No && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        // A match deep under the first child is returned before one on the second child itself.
        for (Transform* child : transform_.Children()) {
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(inactive)) return t;
        }
        return nullptr;
    }

    // Results come in the order GetComponentInChildren searches. The pointers keep nothing alive,
    // so a caller that holds on to one should store a HandleOf it instead.
    template <class T>
    std::vector<T*> GetComponentsInChildren(IncludeInactive inactive = IncludeInactive::No) const {
        std::vector<T*> found;
        CollectInChildren(found, inactive);
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    GameObject(World& world, std::string name);

    void Attach(std::unique_ptr<Component> component);

    // Every level of the recursion appends to the caller's one vector, parents ahead of their
    // children.
    template <class T>
    void CollectInChildren(std::vector<T*>& found, IncludeInactive inactive) const {
        if (inactive == IncludeInactive::No && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) {
            found.push_back(t);
        }
        for (Transform* child : transform_.Children()) {
            child->GetGameObject().CollectInChildren(found, inactive);
        }
    }

    // A reference, so the world must outlive its objects.
    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    MultiTags multiTags_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool surviveSceneLoads_ = false;
    Transform transform_;
    // Declared after transform_ and so destroyed before it: the transform still exists while these
    // components' destructors run.
    std::vector<std::unique_ptr<Component>> components_;
    SlotTable::Slot slot_;
    Handle<GameObject> handle_;
};

}  // namespace engine
