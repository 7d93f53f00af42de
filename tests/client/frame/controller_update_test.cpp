/*
 * Checks how ControllerUpdate calls its registered objects once per world frame, and how its list
 * behaves when it changes. Counter objects count their calls and can run a callback in the middle
 * of the walk, which lets a test insert or remove entries while the dispatcher is still going
 * through them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "client/frame/controller_update.h"
#include "engine/world.h"

namespace {

struct Counter : IEasyUpdate {
    int calls = 0;
    // Runs after calls has been raised, so a callback already sees the current call counted.
    std::function<void()> onUpdate;
    void EasyUpdate() override {
        ++calls;
        if (onUpdate) onUpdate();
    }
};

class ControllerUpdateTest : public ::testing::Test {
protected:
    void Frame() { world.Frame(0.02f); }
    // Must stay above dispatcher, whose initializer creates an object in this world; members are
    // initialized in declaration order.
    engine::World world;
    ControllerUpdate& dispatcher =
        world.CreateObject("dispatcher").AddComponent<ControllerUpdate>();
};

TEST_F(ControllerUpdateTest, ATwiceRegisteredObjectIsCalledTwiceUntilRemovedTwice) {
    Counter c;
    dispatcher.InsertUpdate(&c);
    dispatcher.InsertUpdate(&c);
    Frame();
    EXPECT_EQ(c.calls, 2);
    // One removal takes away one registration: the next frame adds a single call, 2 + 1 = 3.
    dispatcher.RemoveUpdate(&c);
    Frame();
    EXPECT_EQ(c.calls, 3);
    dispatcher.RemoveUpdate(&c);
    Frame();
    EXPECT_EQ(c.calls, 3);
}

TEST_F(ControllerUpdateTest, RemovingAnUnregisteredObjectChangesNothing) {
    Counter registered, stranger;
    dispatcher.InsertUpdate(&registered);
    dispatcher.RemoveUpdate(&stranger);
    Frame();
    EXPECT_EQ(registered.calls, 1);
    EXPECT_EQ(dispatcher.Count(), 1u);
}

TEST_F(ControllerUpdateTest, TheWalkToleratesChangesMadeByTheCalledObjects) {
    Counter self, appended, next;
    // Removes itself in its own call (a finished combo), appends another (reached in
    // this same walk), and the one after it must still be called.
    self.onUpdate = [&] {
        dispatcher.RemoveUpdate(&self);
        // The guard lets appended be inserted once only, so its count of 2 after two frames means
        // one call per frame.
        if (appended.calls == 0) dispatcher.InsertUpdate(&appended);
    };
    dispatcher.InsertUpdate(&self);
    dispatcher.InsertUpdate(&next);
    Frame();
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(appended.calls, 1);
    Frame();
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(appended.calls, 2);
    EXPECT_GE(next.calls, 1);
}

TEST_F(ControllerUpdateTest, ADestroyedComponentIsDroppedInsteadOfCalled) {
    struct Flyer : engine::Component, IEasyUpdate {
        int* calls = nullptr;
        void EasyUpdate() override { ++*calls; }
    };
    // The counter lives outside the component so that it can still be read after the component is
    // destroyed.
    int calls = 0;
    engine::GameObject& object = world.CreateObject("flyer");
    auto& flyer = object.AddComponent<Flyer>();
    flyer.calls = &calls;
    dispatcher.InsertUpdate(&flyer);
    Frame();
    world.Destroy(object);
    Frame();  // still alive during this frame
    Frame();
    // One call came before Destroy and one in the frame right after it; the third frame finds the
    // component gone and drops its entry.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dispatcher.Count(), 0u);
}

}  // namespace
