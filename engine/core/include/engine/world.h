// The world: every object, the registered templates and scenes, and the frame loop.
//
// One frame, in order (Frame):
//   1. BeginFrame hooks: network and HTTP deliveries, input already fed;
//   2. Start of components that have not started;
//   3. fixed steps of 0.02 s for the frame time accumulated: FixedUpdate, then the
//      FixedStep hooks (physics step and its contact callbacks);
//   4. Update; 5. routines; 6. LateUpdate; 7. Render hooks;
//   8. end of frame: deferred destruction, then a requested scene load.
// Creation callbacks (Awake, OnEnable) of objects built by a template or a scene run
// once the whole build is done, so that builders can set fields first.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "base/check.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/routines.h"

namespace engine {

using TemplateBuilder = std::function<GameObject&(World&)>;
using SceneBuilder = std::function<void(World&)>;

// EndFrame runs last, after destruction and any scene load: what a frame changed is final.
enum class FramePhase { BeginFrame, FixedStep, Render, EndFrame };

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

// How a window run shows the picture; headless runs have no window to change.
enum class DisplayMode { Window, Fullscreen };

struct FrameSettings {
    int targetFrameRate = -1;  // frames per second; -1 = as fast as allowed
    int vSyncCount = 0;        // 0 = off
    DisplayMode displayMode = DisplayMode::Window;
};

class World {
public:
    World();
    World(const World&) = delete;
    ~World();

    // Destroys every object (their OnDestroy run) and releases every module now, as the
    // destructor does, for programs that must let the world's assets go before the
    // libraries behind them shut down (SDL, the mixer). Templates, scenes and hooks stay.
    void Clear();

    // Objects.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Destruction happens at the end of the frame (or after the delay, in seconds of
    // frame time); until then the object still works. Children go with their parent.
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    // The first object of that name that is active in the hierarchy, or null.
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag) const;
    size_t ObjectCount() const { return objects_.size(); }

    // Templates: named builders of object trees, the engine's prefabs.
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    // Null, with a logged error, when no template has that name.
    GameObject* Instantiate(std::string_view templateName, Vec3 position = {},
                            Vec3 eulerAngles = {}, Transform* parent = nullptr);
    GameObject& Instantiate(const TemplateBuilder& builder, Vec3 position = {},
                            Vec3 eulerAngles = {}, Transform* parent = nullptr);

    // Scenes.
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    // Loads at the end of the current frame; false (logged) when no such scene exists.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Loads at once, outside a frame: for starting the game and for tests.
    bool LoadSceneNow(int buildIndex);
    const SceneInfo& ActiveScene() const { return activeScene_; }
    void AddSceneLoadedListener(std::function<void(const SceneInfo&)> listener);

    // Frame loop.
    void Frame(float deltaTime);
    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);
    const FrameTime& Time() const { return time_; }
    Input& GetInput() { return input_; }
    Random& GetRandom() { return random_; }
    RoutineScheduler& Routines() { return routines_; }
    FrameSettings& Settings() { return settings_; }
    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Calls a contact hook on every enabled component of an active object; used by the
    // physics module after its step.
    void DispatchTriggerEnter(GameObject& target, Collider& other);
    void DispatchTriggerStay(GameObject& target, Collider& other);
    void DispatchTriggerExit(GameObject& target, Collider& other);
    void DispatchCollisionEnter(GameObject& target, const Collision& collision);

    // Services: long-lived objects of the program (the data folder's stores, the HTTP
    // client) that components reach through their world rather than through globals. The
    // program provides them before the first scene and keeps them alive longer than the
    // world; providing another of the same type replaces it.
    template <class T>
    void Provide(T& service) {
        for (auto& [type, provided] : services_) {
            if (type == std::type_index(typeid(T))) {
                provided = &service;
                return;
            }
        }
        services_.emplace_back(std::type_index(typeid(T)), &service);
    }
    // Null when none was provided (tests and tools may run without one).
    template <class T>
    T* FindService() const {
        for (const auto& [type, provided] : services_) {
            if (type == std::type_index(typeid(T))) return static_cast<T*>(provided);
        }
        return nullptr;
    }
    // For code that cannot work without it: a check fails when none was provided.
    template <class T>
    T& Service() const {
        T* service = FindService<T>();
        CHECK(service != nullptr);
        return *service;
    }

    // The per-world state of an engine module (its physics world, its draw lists),
    // created from this world on first use and destroyed after every object, so that
    // components may still reach it from OnDestroy.
    template <class T>
    T& Module() {
        for (auto& [type, module] : modules_) {
            if (type == std::type_index(typeid(T))) return *static_cast<T*>(module.get());
        }
        auto module = std::make_shared<T>(*this);
        T& ref = *module;
        modules_.emplace_back(std::type_index(typeid(T)), std::move(module));
        return ref;
    }

private:
    friend class GameObject;
    friend class Component;

    struct Scene {
        SceneInfo info;
        SceneBuilder builder;
    };
    struct DelayedDestroy {
        Handle<GameObject> object;
        double time = 0;
    };
    struct Hook {
        int id = 0;
        FramePhase phase{};
        std::function<void()> run;
    };
    // While > 0, creation callbacks wait in pendingAwake_ until the build completes.
    class BuildScope;

    void OnComponentAttached(Component& component);
    void OnActivationChanged(GameObject& object, bool wasActive);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    template <class Fn>
    void ForEachChildCopy(GameObject& object, Fn&& fn);
    void AwakeAndEnable(Component& component);
    void CallOnEnable(Component& component);
    void CallOnDisable(Component& component);
    void FlushPendingAwake();
    void StartPending();
    void RunFixedSteps(float deltaTime);
    template <class Fn>
    void ForEachRunnable(Fn&& fn);
    template <class Fn>
    void ForEachContactReceiver(GameObject& target, Fn&& fn);
    void RunHooks(FramePhase phase);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void ProcessDestruction();
    void ProcessSceneLoad();
    void BuildScene(const Scene& scene);
    const Scene* FindScene(std::string_view name) const;
    const Scene* FindScene(int buildIndex) const;
    Handle<GameObject> Register(GameObject& object);

    std::shared_ptr<SlotTable> slots_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // in creation order
    std::vector<Handle<Component>> pendingAwake_;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroy_;
    int buildDepth_ = 0;

    std::vector<std::pair<std::string, TemplateBuilder>> templates_;
    std::vector<Scene> scenes_;
    std::optional<int> pendingScene_;
    SceneInfo activeScene_;
    std::vector<std::function<void(const SceneInfo&)>> sceneLoadedListeners_;

    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    FrameTime time_;
    double fixedAccumulator_ = 0;
    Input input_;
    Random random_;
    RoutineScheduler routines_;
    FrameSettings settings_;
    Vec2 screenSize_{1280, 720};
    bool quitRequested_ = false;
    std::vector<std::pair<std::type_index, void*>> services_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> modules_;
    // The children being walked at every depth of an activation, one after the other.
    std::vector<Transform*> childWalk_;
};

}  // namespace engine
