/*
 * Checks the order in which a World calls component hooks and when objects, scenes, services and
 * modules come and go. Recorder components append "label.Hook" lines to one shared CallLog, and
 * the tests step the world by hand with Frame, then compare the log with an exact sequence. A test
 * usually clears the log after its setup, so that the comparison covers just the step under test.
 * Handles kept across a destruction show whether an object is really gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/world.h"
#include "recorder.h"
#include "stderr_log.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kFrame = 0.02f;  // exactly one fixed step per frame

class LifecycleTest : public ::testing::Test {
protected:
    Recorder& Add(GameObject& object, const std::string& label) {
        return object.AddComponent<Recorder>(log, label);
    }
    // Declared before world and so destroyed after it: recorders hold a reference to this log, and
    // a hook run during the world's teardown still has somewhere to write.
    CallLog log;
    World world;
};

TEST_F(LifecycleTest, SceneObjectsWakeAfterTheWholeBuildAndStartBeforeTheFirstFrame) {
    world.RegisterScene("one", 0, [&](World& w) {
        // The field is set after AddComponent has returned, so "a.Awake:set" in the log can appear
        // only if waking waits for the build function to finish.
        Add(w.CreateObject("a"), "a").field = "set";
        Add(w.CreateObject("b"), "b");
        // Nothing may wake while the scene is still being built.
        EXPECT_THAT(log, IsEmpty());
    });
    world.LoadSceneNow(0);
    // Awake and OnEnable come as a pair for one object before the next object wakes. Start is
    // different: both objects start before either gets its first FixedUpdate.
    EXPECT_THAT(log, ElementsAre("a.Awake:set", "a.OnEnable", "b.Awake", "b.OnEnable"));
    log.clear();
    world.Frame(kFrame);
    EXPECT_THAT(log, ElementsAre("a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                 "b.Update"));
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatedFrameTime) {
    world.CreateObject("o");
    int steps = 0;
    world.AddHook(FramePhase::FixedStep, [&] { ++steps; });
    struct Case {
        float dt;
        // Counted over all frames so far, not per frame. With steps of 0.02 the summed times 0.01,
        // 0.02, 0.07 and 0.08 give 0, 1, 3 and 4 steps.
        int expectedTotal;
    };
    // 0.01 twice makes one step; 0.05 makes two and carries 0.01 into the next frame.
    for (Case c : {Case{0.01f, 0}, Case{0.01f, 1}, Case{0.05f, 3}, Case{0.01f, 4}}) {
        world.Frame(c.dt);
        EXPECT_EQ(steps, c.expectedTotal) << "after a frame of " << c.dt;
    }
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    Recorder& recorder = Add(child, "child");
    Handle<GameObject> parentHandle = parent.GetHandle();
    Handle<Recorder> recorderHandle = HandleOf(recorder);
    world.Frame(kFrame);
    log.clear();

    // Destroys its target from inside an Update, the case where immediate deletion would pull an
    // object out from under running code. It then reads the target again to show that it still
    // exists, though already marked.
    struct Destroyer : Component {
        GameObject* target = nullptr;
        bool stillUsable = false;
        void Update() override {
            if (!target) return;
            GetWorld().Destroy(*target);
            stillUsable = target->Name() == "parent" && target->IsBeingDestroyed();
            // Cleared so that a later Update does not touch an object that is gone by then.
            target = nullptr;
        }
    };
    auto& destroyer = world.CreateObject("destroyer").AddComponent<Destroyer>();
    world.Frame(kFrame);  // the destroyer starts
    // Set after the destroyer's first frame; until now its Update returned early on the null
    // target.
    destroyer.target = &parent;
    log.clear();
    world.Frame(kFrame);

    EXPECT_TRUE(destroyer.stillUsable);
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(recorderHandle);
    EXPECT_EQ(world.Find("child"), nullptr);
    // Only the parent was destroyed, yet the child goes with it. The child still gets its hooks
    // for this frame, and OnDisable comes before OnDestroy.
    EXPECT_THAT(log, ElementsAre("child.FixedUpdate", "child.Update", "child.OnDisable",
                                 "child.OnDestroy"));
}

TEST_F(LifecycleTest, DelayedDestructionWaitsForItsTime) {
    GameObject& o = world.CreateObject("o");
    Handle<GameObject> h = o.GetHandle();
    // Frames of 0.02 bring the elapsed time to 0.02, 0.04 and 0.06, so the object outlives two
    // frames and goes in the third.
    world.Destroy(o, 0.05f);
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_TRUE(h);
    world.Frame(kFrame);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivatedAndSleepWhenDeactivated) {
    GameObject& parent = world.CreateObject("parent");
    // Done before the child exists, so the child is created under an inactive parent and its
    // component must not wake, even over a whole frame.
    parent.SetActive(false);
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    Add(child, "c");
    world.Frame(kFrame);
    EXPECT_THAT(log, IsEmpty());

    parent.SetActive(true);
    // Activation wakes the child inside the SetActive call, without a frame in between. Start
    // still waits for the next frame.
    EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable"));
    log.clear();
    world.Frame(kFrame);
    EXPECT_THAT(log, ElementsAre("c.Start", "c.FixedUpdate", "c.Update"));
    log.clear();

    parent.SetActive(false);
    // This frame adds nothing to the log: the component sleeps from the moment of deactivation.
    world.Frame(kFrame);
    EXPECT_THAT(log, ElementsAre("c.OnDisable"));
}

TEST_F(LifecycleTest, DisabledComponentsGetNoFrameHooks) {
    Recorder& r = Add(world.CreateObject("o"), "o");
    world.Frame(kFrame);
    log.clear();
    r.SetEnabled(false);
    world.Frame(kFrame);
    r.SetEnabled(true);
    // The frame run while disabled left no FixedUpdate or Update. Enabling again calls OnEnable at
    // once and does not repeat Awake.
    EXPECT_THAT(log, ElementsAre("o.OnDisable", "o.OnEnable"));
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlySurvivorsAndHappensAtTheEndOfTheFrame) {
    std::vector<std::string> loaded;
    world.AddSceneLoadedListener([&](const SceneInfo& s) { loaded.push_back(s.name); });
    world.RegisterScene("first", 0, [&](World& w) {
        GameObject& hub = w.CreateObject("hub");
        // Marks the hub to outlive the scene that built it; "local", built beside it without the
        // mark, goes when the second scene loads.
        w.DontDestroyOnLoad(hub);
        w.CreateObject("local");
    });
    world.RegisterScene("second", 1, [&](World& w) { w.CreateObject("other"); });
    world.LoadSceneNow(0);

    // An unknown name or build index is refused with false, and the active scene stays as it is.
    EXPECT_FALSE(world.LoadScene("missing"));
    EXPECT_FALSE(world.LoadScene(7));
    ASSERT_TRUE(world.LoadScene("second"));
    EXPECT_EQ(world.ActiveScene().name, "first");  // not before the frame ends
    world.Frame(kFrame);

    EXPECT_EQ(world.ActiveScene().name, "second");
    EXPECT_EQ(world.ActiveScene().buildIndex, 1);
    EXPECT_NE(world.Find("hub"), nullptr);
    EXPECT_EQ(world.Find("local"), nullptr);
    EXPECT_NE(world.Find("other"), nullptr);
    // The listener hears of both kinds of load, the immediate one and the one put off to the end
    // of the frame.
    EXPECT_THAT(loaded, ElementsAre("first", "second"));
}

TEST_F(LifecycleTest, TemplatesBuildTreesAtTheAskedPlaceAndWakeBeforeInstantiateReturns) {
    // The builder returns the root of the tree it made, and that is the object Instantiate places
    // and hands back.
    world.RegisterTemplate("pair", [&](World& w) -> GameObject& {
        GameObject& root = w.CreateObject("root");
        Add(w.CreateObject("leaf", &root.GetTransform()), "leaf");
        return root;
    });
    GameObject* made = world.Instantiate("pair", {1, 2, 0});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTransform().Position(), (Vec3{1, 2, 0}));
    // No frame has run, so these hooks came from within Instantiate. A plain CreateObject root
    // without components adds nothing to the log.
    EXPECT_THAT(log, ElementsAre("leaf.Awake", "leaf.OnEnable"));
    EXPECT_NE(made->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(world.Instantiate("unknown"), nullptr);
}

TEST_F(LifecycleTest, HandlesOutlivingTheirWorldReadEmpty) {
    Handle<GameObject> h;
    {
        World inner;
        h = inner.CreateObject("o").GetHandle();
        EXPECT_TRUE(h);
    }
    // The world that issued the handle no longer exists here, so reading the handle must not
    // depend on that world being alive.
    EXPECT_FALSE(h);
}

// What the program provides a world is what that world's components reach, and only
// theirs: two worlds side by side never see each other's.
using WorldServicesTest = StderrLogTest;

TEST_F(WorldServicesTest, EachWorldReachesWhatWasProvidedToIt) {
    struct Clock {
        int now = 0;
    };
    // The world hands back this very object, as the address comparison below shows, so it must
    // outlive its use there. Being declared before the worlds, both clocks are destroyed after
    // them.
    Clock first{1};
    Clock second{2};
    World a;
    World b;
    EXPECT_EQ(a.FindService<Clock>(), nullptr);
    a.Provide(first);
    EXPECT_EQ(&a.Service<Clock>(), &first);
    EXPECT_EQ(b.FindService<Clock>(), nullptr);
    b.Provide(second);
    a.Provide(second);  // replaces
    EXPECT_EQ(a.Service<Clock>().now, 2);
    EXPECT_EQ(b.FindService<int>(), nullptr);
    // The two lookups differ on a missing service: FindService returns null, while Service ends
    // the process, which is why this check needs a death test.
    EXPECT_DEATH(b.Service<int>(), "check failed: service != nullptr");
}

// A module that notes when it goes, after every object of its world.
struct NotedModule {
    explicit NotedModule(World&) {}
    ~NotedModule() { log->push_back("module gone"); }
    // Must be set before the world is cleared, because the destructor writes through it without a
    // null check.
    CallLog* log = nullptr;
};

TEST_F(LifecycleTest, ClearingAWorldEndsItsObjectsThenItsModulesAndLeavesItUsable) {
    world.RegisterScene("one", 0, [&](World& w) { Add(w.CreateObject("a"), "a"); });
    world.LoadSceneNow(0);
    GameObject& doomed = world.CreateObject("doomed");
    Add(doomed, "doomed");
    world.Destroy(doomed, 5);  // a delayed destruction must not outlive the clear
    // Nothing registered this module beforehand: asking for it by type is enough to have the world
    // build it.
    world.Module<NotedModule>().log = &log;
    Handle<GameObject> handle = doomed.GetHandle();
    world.Frame(kFrame);
    log.clear();

    world.Clear();
    // Objects end one at a time in the order they were created, and the module goes last, so a
    // module is still there while objects run their OnDestroy.
    EXPECT_THAT(log, ElementsAre("a.OnDisable", "a.OnDestroy", "doomed.OnDisable",
                                 "doomed.OnDestroy", "module gone"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.ObjectCount(), 0u);

    log.clear();
    // The scene was registered before the clear and still loads by its index, so registrations
    // outlast Clear.
    world.LoadSceneNow(0);
    world.Frame(kFrame);
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update"));
    // Six seconds exceed the five asked for "doomed"; the new "a" survives, so the old request did
    // not fall on an object created later.
    world.Frame(6);  // past the cleared destruction's delay
    EXPECT_NE(world.Find("a"), nullptr);
}

TEST(MultiTagsTest, AddRemoveHas) {
    World world;
    MultiTags& tags = world.CreateObject("o").Tags();
    tags.Add("Gadget");
    tags.Add("Gadget");
    tags.Add("PlayerTechnique");
    EXPECT_TRUE(tags.Has("Gadget"));
    // Tags form a set: the second "Gadget" was ignored, which leaves two entries, and one Remove
    // is enough to drop it.
    EXPECT_EQ(tags.All().size(), 2u);
    tags.Remove("Gadget");
    EXPECT_FALSE(tags.Has("Gadget"));
    EXPECT_TRUE(tags.Has("PlayerTechnique"));
}

TEST(MultiTagsTest, ATagAddedAfterARemovalReadsAsItself) {
    World world;
    MultiTags& tags = world.CreateObject("o").Tags();
    // A pooled object switching owners at every use: the removed text is reused.
    for (int use = 0; use < 3; ++use) {
        // In the first pass this tag is not there yet, so the removal must do nothing. Each pass
        // ends with "OpponentTechnique" as the single tag.
        tags.Remove("OpponentTechnique");
        tags.Add("PlayerTechnique");
        tags.Remove("PlayerTechnique");
        tags.Add("OpponentTechnique");
    }
    tags.Add("Gadget");
    // All lists tags in the order they were added.
    EXPECT_EQ(tags.All(), (std::vector<std::string>{"OpponentTechnique", "Gadget"}));
    EXPECT_FALSE(tags.Has("PlayerTechnique"));
    tags.Remove("Missing");
    EXPECT_EQ(tags.All().size(), 2u);
}

}  // namespace
}  // namespace engine::test
