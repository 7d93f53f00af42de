/*
 * Owns the objects and takes them and their components through their life, from creation and
 * waking to destruction. Work that must wait is queued as handles, which read as null once their
 * target is gone, so queues need no cleaning when something dies. Callbacks may add objects,
 * components and hooks while a list is being walked; the walks therefore go by index and read the
 * size afresh. Destroyed objects leave objects_ only after the callbacks of their pass have run.
 */
#include "engine/world.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/check.h"

namespace engine {
namespace {

constexpr int kMaxFixedStepsPerFrame = 10;  // a long stall is dropped, not replayed

}  // namespace

class World::BuildScope {
public:
    explicit BuildScope(World& world) : world_(world) { ++world_.buildDepth_; }
    // Only the outermost scope flushes, so templates instantiated inside a scene builder wake
    // together with the scene. The depth is already 0 by then, so a component attached to an
    // active object from an Awake wakes at once.
    ~BuildScope() {
        if (--world_.buildDepth_ == 0) world_.FlushPendingAwake();
    }
    BuildScope(const BuildScope&) = delete;

private:
    World& world_;
};

World::World() : slots_(std::make_shared<SlotTable>()) {}

World::~World() {
    Clear();
}

void World::Clear() {
    // Routines stop first, while the objects they may refer to still exist.
    routines_.StopAll();
    // Collected beforehand, since OnDestroy callbacks may add objects to the list. Roots suffice
    // because DestroyNow takes the children along.
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        if (!o->GetTransform().Parent()) roots.push_back(o.get());
    }
    for (GameObject* root : roots) {
        DestroyNow(*root);
    }
    std::erase_if(objects_, [](const auto& o) { return o->destroyRequested_; });
    objects_.clear();
    while (!modules_.empty()) {
        modules_.pop_back();  // later modules may use earlier ones
    }
    slots_->ReleaseAll();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayedDestroy_.clear();
    pendingAwake_.clear();
    pendingStart_.clear();
}

Handle<GameObject> World::Register(GameObject& object) {
    object.slot_ = slots_->Acquire();
    object.handle_ = Handle<GameObject>(slots_, object.slot_, &object);
    return object.handle_;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject& object = *objects_.back();
    Register(object);
    // Keeps the fresh local values, so the object starts at its parent's origin.
    if (parent) object.GetTransform().SetParent(parent, KeepWorldPosition::No);
    return object;
}

void World::OnComponentAttached(Component& c) {
    c.table_ = slots_;
    c.slot_ = slots_->Acquire();
    c.handle_ = Handle<Component>(slots_, c.slot_, &c);
    // During a build the component waits for the flush. Otherwise it wakes inside the Attach call,
    // or, if its object is inactive, when Activate reaches it.
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(c.handle_);
    } else if (c.owner_->ActiveInHierarchy()) {
        AwakeAndEnable(c);
    }
}

void World::AwakeAndEnable(Component& c) {
    if (!c.awoken_) {
        // Set before the call, so that an Awake which switches its own object off and on does not
        // run twice.
        c.awoken_ = true;
        c.Awake();
    }
    // Checked after Awake, which may have disabled or destroyed the component or deactivated its
    // object. Awake itself also runs on a disabled component.
    if (c.enabled_ && !c.destroyRequested_ && c.owner_->ActiveInHierarchy()) CallOnEnable(c);
}

void World::CallOnEnable(Component& c) {
    // The flag pairs OnEnable with OnDisable: however often callers ask, the two alternate.
    if (c.onEnableCalled_) return;
    c.onEnableCalled_ = true;
    c.OnEnable();
    // Enabling again before the first Start queues the component twice; StartPending skips the
    // second entry.
    if (!c.started_) pendingStart_.push_back(c.handle_);
}

void World::CallOnDisable(Component& c) {
    if (!c.onEnableCalled_) return;
    c.onEnableCalled_ = false;
    c.OnDisable();
}

void World::FlushPendingAwake() {
    while (!pendingAwake_.empty()) {
        std::vector<Handle<Component>> batch;
        // Swapped out because an Awake may instantiate templates, whose own flush then works on a
        // separate list.
        batch.swap(pendingAwake_);
        for (auto& h : batch) {
            Component* c = h.Get();
            // A component that is inactive now is dropped from the queue; Activate wakes it later.
            if (c && c->owner_->ActiveInHierarchy()) AwakeAndEnable(*c);
        }
    }
}

void World::OnActivationChanged(GameObject& object, bool wasActive) {
    bool nowActive = object.ActiveInHierarchy();
    // Switching a child under an inactive parent changes nothing in the hierarchy, so no callbacks
    // run.
    if (wasActive == nowActive) return;
    if (nowActive) {
        Activate(object);
    } else {
        Deactivate(object);
    }
}

void World::Activate(GameObject& object) {
    // During a build, the flush at its end wakes whatever is active by then.
    if (buildDepth_ == 0) {
        for (size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (!c.destroyRequested_) AwakeAndEnable(c);
        }
    }
    ForEachChildCopy(object, [&](GameObject& child) {
        // A child that is switched off itself stays inactive, and so does everything below it.
        if (child.activeSelf_) Activate(child);
    });
}

void World::Deactivate(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        CallOnDisable(*object.components_[i]);
    }
    ForEachChildCopy(object, [&](GameObject& child) {
        if (child.activeSelf_) Deactivate(child);
    });
}

// Callbacks may reparent children, so the walk goes over a copy; the copies of every depth
// share one buffer, so showing and hiding objects allocates nothing once it has grown.
template <class Fn>
void World::ForEachChildCopy(GameObject& object, Fn&& fn) {
    const std::vector<Transform*>& children = object.GetTransform().Children();
    // Each depth uses the stretch from begin to end and cuts it off afterwards. Three children
    // take places 0 to 2; a nested walk over two more takes 3 and 4, then shrinks the buffer back
    // to three. Access is by index because a nested insert may move the buffer.
    const size_t begin = childWalk_.size();
    childWalk_.insert(childWalk_.end(), children.begin(), children.end());
    const size_t end = childWalk_.size();
    for (size_t i = begin; i < end; ++i) {
        fn(childWalk_[i]->GetGameObject());
    }
    childWalk_.resize(begin);
}

void World::Destroy(GameObject& object, float delaySeconds) {
    if (object.destroyRequested_) return;
    if (delaySeconds > 0) {
        // The object is not marked yet and keeps running. A delay of 2.5 s asked for at time 10
        // falls due in the first frame whose time reaches 12.5.
        delayedDestroy_.push_back({object.handle_, time_.time_ + delaySeconds});
        return;
    }
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Marks the whole subtree now, so that Find and the per-frame walks skip it at once,
        // although it is freed only later.
        o->destroyRequested_ = true;
        for (auto& c : o->components_) {
            c->destroyRequested_ = true;
        }
        for (Transform* child : o->GetTransform().Children()) {
            stack.push_back(&child->GetGameObject());
        }
    }
    // Only the top object is queued, since DestroyNow descends to the children itself.
    destroyQueue_.push_back(object.handle_);
}

void World::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    componentDestroyQueue_.push_back(component.handle_);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // A scene load destroys roots together with their children, so the object must become a root
    // to survive; its world position is kept.
    object.GetTransform().SetParent(nullptr);
    object.surviveSceneLoads_ = true;
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        // With several matches the earliest created wins, as the list is in creation order.
        if (!o->destroyRequested_ && o->name_ == name && o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& o : objects_) {
        if (!o->destroyRequested_ && o->tag_ == tag && o->ActiveInHierarchy()) {
            found.push_back(o.get());
        }
    }
    return found;
}

void World::RegisterTemplate(std::string name, TemplateBuilder builder) {
    for (auto& [n, b] : templates_) {
        if (n == name) {
            // Registering a name again replaces its builder.
            b = std::move(builder);
            return;
        }
    }
    templates_.emplace_back(std::move(name), std::move(builder));
}

bool World::HasTemplate(std::string_view name) const {
    return std::any_of(templates_.begin(), templates_.end(),
                       [&](const auto& t) { return t.first == name; });
}

GameObject* World::Instantiate(std::string_view templateName, Vec3 position, Vec3 eulerAngles,
                               Transform* parent) {
    for (const auto& [name, builder] : templates_) {
        if (name == templateName) return &Instantiate(builder, position, eulerAngles, parent);
    }
    spdlog::error("no template named \"{}\"", templateName);
    return nullptr;
}

GameObject& World::Instantiate(const TemplateBuilder& builder, Vec3 position, Vec3 eulerAngles,
                               Transform* parent) {
    // Holds back the callbacks until the placement below is done. They run as the scope closes on
    // return, unless an outer build is still open.
    BuildScope scope(*this);
    GameObject& root = builder(*this);
    Transform& t = root.GetTransform();
    if (parent) t.SetParent(parent, KeepWorldPosition::No);
    // Needs the parent set first: position is in world space and is converted through it, while
    // the angles are taken as local.
    t.SetPosition(position);
    t.SetLocalEulerAngles(eulerAngles);
    return root;
}

void World::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    // Build indices must be unique because a pending load is remembered by index alone.
    CHECK(FindScene(buildIndex) == nullptr);
    scenes_.push_back({{std::move(name), buildIndex}, std::move(builder)});
}

const World::Scene* World::FindScene(std::string_view name) const {
    for (const Scene& s : scenes_) {
        if (s.info.name == name) return &s;
    }
    return nullptr;
}

const World::Scene* World::FindScene(int buildIndex) const {
    for (const Scene& s : scenes_) {
        if (s.info.buildIndex == buildIndex) return &s;
    }
    return nullptr;
}

bool World::LoadScene(std::string_view name) {
    const Scene* scene = FindScene(name);
    if (!scene) {
        spdlog::error("no scene named \"{}\"", name);
        return false;
    }
    // A later request in the same frame overwrites this one.
    pendingScene_ = scene->info.buildIndex;
    return true;
}

bool World::LoadScene(int buildIndex) {
    if (!FindScene(buildIndex)) {
        spdlog::error("no scene with build index {}", buildIndex);
        return false;
    }
    pendingScene_ = buildIndex;
    return true;
}

bool World::LoadSceneNow(int buildIndex) {
    if (!LoadScene(buildIndex)) return false;
    ProcessSceneLoad();
    return true;
}

void World::AddSceneLoadedListener(std::function<void(const SceneInfo&)> listener) {
    sceneLoadedListeners_.push_back(std::move(listener));
}

int World::AddHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void World::RemoveHook(int id) {
    for (Hook& h : hooks_) {
        // Only emptied, so that removing a hook from within a hook does not shift the list being
        // walked; RunHooks erases it after its walk.
        if (h.id == id) h.run = nullptr;
    }
}

void World::RunHooks(FramePhase phase) {
    // A hook added for the current phase during this walk still runs in it.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase == phase && hooks_[i].run) {
            auto run = hooks_[i].run;  // the hook may add hooks and move the vector
            run();
        }
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.run; });
}

template <class Fn>
void World::ForEachRunnable(Fn&& fn) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.destroyRequested_ || !o.ActiveInHierarchy()) continue;
        for (size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            // Objects created during the walk are reached too, but their components are skipped
            // until StartPending has started them in the next frame.
            if (c.started_ && c.enabled_ && !c.destroyRequested_) fn(c);
        }
    }
}

void World::StartPending() {
    // Components that a Start callback enables join the end of this list and start in the same
    // pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        // A component that is disabled or inactive now loses its place; CallOnEnable queues it
        // again when it is next enabled.
        if (!c || c->started_ || !c->awoken_ || c->destroyRequested_ || !c->IsActiveAndEnabled()) {
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void World::RunFixedSteps(float deltaTime) {
    constexpr double kStep = FrameTime::kFixedDeltaTime;
    // The cap is 10 steps of 0.02 s, or 0.2 s: a stall of 1 s runs 10 steps and forgets the rest.
    // A frame of 0.05 s runs 2 steps and carries 0.01 s over.
    fixedAccumulator_ = std::min(fixedAccumulator_ + deltaTime, kStep * kMaxFixedStepsPerFrame);
    // The small tolerance lets a sum that rounding left just under a full step still run it in
    // this frame.
    while (fixedAccumulator_ >= kStep - 1e-9) {
        fixedAccumulator_ -= kStep;
        time_.inFixedStep_ = true;
        ForEachRunnable([](Component& c) { c.FixedUpdate(); });
        RunHooks(FramePhase::FixedStep);
        time_.inFixedStep_ = false;
    }
}

void World::Frame(float deltaTime) {
    time_.deltaTime_ = deltaTime;
    time_.time_ += deltaTime;
    ++time_.frameCount_;
    // Set before the hooks, since a routine started from one computes its wake time from this
    // clock.
    routines_.SetClock(time_.time_, time_.frameCount_);
    RunHooks(FramePhase::BeginFrame);
    StartPending();
    RunFixedSteps(deltaTime);
    ForEachRunnable([](Component& c) { c.Update(); });
    routines_.Tick();
    ForEachRunnable([](Component& c) { c.LateUpdate(); });
    RunHooks(FramePhase::Render);
    ProcessDestruction();
    ProcessSceneLoad();
    RunHooks(FramePhase::EndFrame);
    // Clears the pressed and released marks only after everything in the frame has had the chance
    // to read them.
    input_.BeginFrame();
}

void World::ProcessDestruction() {
    for (auto& d : delayedDestroy_) {
        if (d.time <= time_.time_) {
            if (GameObject* o = d.object.Get()) Destroy(*o);
            // Empties the entry so that the erase below drops it.
            d.object.Reset();
        }
    }
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.object; });

    bool destroyedObjects = false;
    // Repeats because OnDisable and OnDestroy may request more destruction; each round works on
    // swapped-out queues, so the new requests land in the next one.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Handle<Component>> components;
        components.swap(componentDestroyQueue_);
        for (auto& h : components) {
            if (Component* c = h.Get()) DestroyNow(*c);
        }
        std::vector<Handle<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& h : objects) {
            if (GameObject* o = h.Get()) {
                DestroyNow(*o);
                destroyedObjects = true;
            }
        }
    }
    if (destroyedObjects) {
        // Children went with their parents without being queued, so dead objects are recognised by
        // their released slots.
        std::erase_if(objects_, [&](const auto& o) { return !slots_->IsAlive(o->slot_); });
    }
}

void World::DestroyNow(Component& c) {
    // Fetched first, because the erase at the end frees the component.
    GameObject& owner = *c.owner_;
    CallOnDisable(c);
    // A component that never woke gets no OnDestroy.
    if (c.awoken_) c.OnDestroy();
    routines_.StopTagged(&c);
    slots_->Release(c.slot_);
    std::erase_if(owner.components_, [&](const auto& p) { return p.get() == &c; });
}

void World::DestroyNow(GameObject& object) {
    // The object may already have gone with its parent earlier in the same pass.
    if (!slots_->IsAlive(object.slot_)) return;
    object.destroyRequested_ = true;
    // Walks a copy, since each child detaches itself from the list as it is destroyed.
    for (Transform* child : std::vector<Transform*>(object.GetTransform().Children())) {
        DestroyNow(child->GetGameObject());
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        c.destroyRequested_ = true;
        CallOnDisable(c);
        if (c.awoken_) c.OnDestroy();
    }
    // A second pass, so that during the callbacks above the handles of sibling components are
    // still valid.
    for (auto& c : object.components_) {
        routines_.StopTagged(c.get());
        slots_->Release(c->slot_);
    }
    routines_.StopTagged(&object);
    // Takes the object out of its parent's children, as the parent may live on.
    object.GetTransform().SetParent(nullptr, KeepWorldPosition::No);
    slots_->Release(object.slot_);
}

void World::ProcessSceneLoad() {
    if (!pendingScene_) return;
    const Scene* scene = FindScene(*pendingScene_);
    // Cleared before building, so that a load requested by the new scene's callbacks stays pending
    // for a later frame.
    pendingScene_.reset();
    CHECK(scene != nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (!o.GetTransform().Parent() && !o.surviveSceneLoads_) Destroy(o);
    }
    // Finishes the old scene completely, callbacks included, before the new builder runs.
    ProcessDestruction();
    BuildScene(*scene);
}

void World::BuildScene(const Scene& scene) {
    // Set first, so that the builder and the Awake callbacks already see the new scene as active.
    activeScene_ = scene.info;
    {
        // The inner block closes the scope here, so objects have woken before the listeners hear
        // of the scene.
        BuildScope scope(*this);
        scene.builder(*this);
    }
    spdlog::info("scene loaded: {} (index {})", scene.info.name, scene.info.buildIndex);
    for (size_t i = 0; i < sceneLoadedListeners_.size(); ++i) {
        // Copied because a listener may add another and move the vector.
        auto listener = sceneLoadedListeners_[i];
        listener(activeScene_);
    }
}

template <class Fn>
void World::ForEachContactReceiver(GameObject& target, Fn&& fn) {
    // Contacts reach disabled components too, so that a contact can enable one.
    for (size_t i = 0; i < target.components_.size(); ++i) {
        Component& c = *target.components_[i];
        // Start is not required, so a contact can reach a component between its Awake and its
        // Start.
        if (c.awoken_ && !c.destroyRequested_) fn(c);
    }
}

// Informs the target only; the other side of the contact needs a call of its own.
void World::DispatchTriggerEnter(GameObject& target, Collider& other) {
    ForEachContactReceiver(target, [&](Component& c) { c.OnTriggerEnter(other); });
}

void World::DispatchTriggerStay(GameObject& target, Collider& other) {
    ForEachContactReceiver(target, [&](Component& c) { c.OnTriggerStay(other); });
}

void World::DispatchTriggerExit(GameObject& target, Collider& other) {
    ForEachContactReceiver(target, [&](Component& c) { c.OnTriggerExit(other); });
}

void World::DispatchCollisionEnter(GameObject& target, const Collision& collision) {
    ForEachContactReceiver(target, [&](Component& c) { c.OnCollisionEnter(collision); });
}

}  // namespace engine
