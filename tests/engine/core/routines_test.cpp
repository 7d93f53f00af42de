/*
 * Checks when coroutines started through a World's Routines run, resume and end. Start runs a
 * routine up to its first co_await; after that world.Frame moves time on and resumes the routines
 * whose wait is over. The tests read progress from a log or a counter, and use Count to see that
 * ended routines are let go. Stopping by id, by tag or all at once must also destroy the coroutine
 * frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/world.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// The waits are chosen against this length: 0.25 s, for example, is still running after two frames
// and over after three.
constexpr float kFrame = 0.1f;

class RoutinesTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Frame(kFrame);
        }
    }
    World world;
    std::vector<std::string> log;
};

// The coroutine frame keeps log as a reference, so the vector must live as long as the routine may
// run; seconds is copied into the frame.
Routine Timed(std::vector<std::string>& log, float seconds) {
    log.push_back("begin");
    co_await WaitForSeconds{seconds};
    log.push_back("after wait");
}

TEST_F(RoutinesTest, RunsAtOnceToTheFirstWaitThenResumesWhenTheTimeHasPassed) {
    world.Routines().Start(Timed(log, 0.25f));
    EXPECT_THAT(log, ElementsAre("begin"));
    Frames(2);  // 0.2 s
    EXPECT_THAT(log, ElementsAre("begin"));
    Frames(1);  // 0.3 s
    EXPECT_THAT(log, ElementsAre("begin", "after wait"));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutinesTest, NextFrameResumesInTheFollowingFrameOnly) {
    // Takes the counter as a parameter instead of a capture: captures live in the lambda object,
    // not in the coroutine frame, and would dangle if the lambda went first.
    auto counter = [](int& count) -> Routine {
        for (;;) {
            ++count;
            co_await NextFrame{};
        }
    };
    int count = 0;
    world.Routines().Start(counter(count));
    EXPECT_EQ(count, 1);
    Frames(3);
    // One count from Start itself plus one for each of the three frames.
    EXPECT_EQ(count, 4);
}

TEST_F(RoutinesTest, AWaitBegunInUpdateEndsInALaterFrame) {
    struct Starter : Component {
        int* resumedInFrame = nullptr;
        bool started = false;
        void Update() override {
            if (started) return;
            started = true;
            auto waiter = [](World& w, int* out) -> Routine {
                co_await NextFrame{};
                *out = static_cast<int>(w.Time().FrameCount());
            };
            // Tagged with this component. A resume within the same frame would store 1, so the
            // expected 2 proves that the wait crossed a frame boundary.
            GetWorld().Routines().Start(waiter(GetWorld(), resumedInFrame), this);
        }
    };
    int resumedInFrame = 0;
    world.CreateObject("starter").AddComponent<Starter>().resumedInFrame = &resumedInFrame;
    Frames(1);  // its Update in frame 1 begins the wait
    EXPECT_EQ(resumedInFrame, 0);
    Frames(1);
    EXPECT_EQ(resumedInFrame, 2);
}

TEST_F(RoutinesTest, AwaitingARoutineRunsItToItsEndFirst) {
    auto outer = [](std::vector<std::string>& log) -> Routine {
        // The inner routine runs as part of the outer one, which goes on only after "after wait"
        // has been logged.
        co_await Timed(log, 0.1f);
        log.push_back("outer done");
    };
    world.Routines().Start(outer(log));
    Frames(2);
    EXPECT_THAT(log, ElementsAre("begin", "after wait", "outer done"));
}

TEST_F(RoutinesTest, WaitUntilResumesOnceTheConditionHolds) {
    bool ready = false;
    auto waiter = [](bool& flag, std::vector<std::string>& log) -> Routine {
        // Capturing by reference works here because the parameters live in the coroutine frame,
        // which stays in place while the routine is suspended.
        co_await WaitUntil{[&] { return flag; }};
        log.push_back("ready");
    };
    world.Routines().Start(waiter(ready, log));
    Frames(3);
    EXPECT_TRUE(log.empty());
    ready = true;
    Frames(1);
    EXPECT_THAT(log, ElementsAre("ready"));
}

// Each way of stopping a routine: it must never resume, and its frame is released.
TEST_F(RoutinesTest, StoppedRoutinesNeverResume) {
    struct Case {
        const char* name;
        std::function<void(World&, RoutineId, const void* tag)> stop;
    };
    int tagObject = 0;
    std::vector<Case> cases = {
        {"by id", [](World& w, RoutineId id, const void*) { w.Routines().Stop(id); }},
        {"by tag", [](World& w, RoutineId, const void* tag) { w.Routines().StopTagged(tag); }},
        {"all", [](World& w, RoutineId, const void*) { w.Routines().StopAll(); }},
    };
    for (const Case& c : cases) {
        log.clear();
        // The routine takes a copy of this pointer into its frame. A use count back at 1 therefore
        // shows that the frame was destroyed, not merely left suspended.
        auto alive = std::make_shared<int>(0);
        auto holder = [](std::vector<std::string>& log, std::shared_ptr<int> keep) -> Routine {
            co_await WaitForSeconds{0.1f};
            log.push_back("resumed");
            (void)keep;
        };
        RoutineId id = world.Routines().Start(holder(log, alive), &tagObject);
        c.stop(world, id, &tagObject);
        // 0.3 s, well past the 0.1 s wait, so a routine that was still scheduled would have logged
        // by now.
        Frames(3);
        EXPECT_TRUE(log.empty()) << c.name;
        EXPECT_EQ(alive.use_count(), 1) << c.name << ": the frame was not destroyed";
        EXPECT_FALSE(world.Routines().IsRunning(id)) << c.name;
    }
}

TEST_F(RoutinesTest, ARoutineStoppedByAnotherWakingInTheSameFrameDoesNotResume) {
    auto killer = [](World& w, const RoutineId* target) -> Routine {
        co_await WaitForSeconds{0.1f};
        w.Routines().Stop(*target);
    };
    // The killer gets the address because the id is not known until the victim starts. It reads
    // the id only after its wait, when it has been filled in.
    RoutineId victim = 0;
    world.Routines().Start(killer(world, &victim));  // earlier in the walk than its victim
    victim = world.Routines().Start(Timed(log, 0.1f));
    log.clear();
    Frames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutinesTest, DestroyingATaggedObjectStopsItsRoutines) {
    GameObject& owner = world.CreateObject("owner");
    // The object's address serves as the tag, which is what ties the routine to the object's life.
    world.Routines().Start(Timed(log, 0.25f), &owner);
    log.clear();
    world.Destroy(owner);  // gone at the end of this frame, before the wait is over
    Frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutinesTest, AnExceptionEndsOnlyThatRoutine) {
    auto thrower = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    world.Routines().Start(thrower());
    world.Routines().Start(Timed(log, 0.15f));
    // The throw comes in the first of these frames; the other routine needs two to pass 0.15 s and
    // still finishes. A count of zero shows that the failed routine was removed too.
    Frames(3);
    EXPECT_THAT(log, ElementsAre("begin", "after wait"));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

}  // namespace
}  // namespace engine
