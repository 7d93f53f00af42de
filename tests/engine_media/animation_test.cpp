/*
 * Runs a small JSON-defined animation on a sprite renderer and checks which state and sprite are
 * current after fixed steps of world time. The fixture's tests share one setup: an atlas supplies
 * the sprites, a controller names them as frames, and each world frame advances the animator,
 * which changes the renderer's sprite. The remaining tests use controllers as data, checking which
 * JSON is refused and how lookup by name depends on the resource roots and on the world asked.
 */
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/resources.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "media_fixtures.h"

namespace engine {
namespace {

constexpr const char* kController = R"({"name": "fighter", "entry": "I", "states": [
    {"name": "I", "trigger": "I", "frames": ["red", "green"], "fps": 10, "loop": true},
    {"name": "Jump1", "trigger": "Jump1", "frames": ["green", "red"], "fps": 10, "loop": false,
     "next": "J2"},
    {"name": "J2", "trigger": "J2", "frames": ["pair"], "fps": 5, "loop": true},
    {"name": "B", "trigger": "B", "frames": ["red", "green"], "fps": 10, "loop": false}]})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The atlas goes in before the controller is set, because the entry state's first sprite
        // is expected before any frame has run.
        ASSERT_TRUE(SpriteLibrary::Of(world_).AddAtlas(testing::WriteTestAtlas(folder_.Path())));
        GameObject& o = world_.CreateObject("Fighter");
        renderer_ = &o.AddComponent<SpriteRenderer>();
        animator_ = &o.AddComponent<Animator>();
        animator_->SetController(AnimatorController::Parse(kController, "test"));
        ASSERT_TRUE(animator_->Controller());
    }
    // Frames of 0.05 s: two frames per animation frame at 10 fps.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            world_.Frame(0.05f);
        }
    }
    // Having no sprite gives an empty name, so a check fails with a readable mismatch instead of
    // dereferencing null.
    std::string Shown() const { return renderer_->GetSprite() ? renderer_->GetSprite()->name : ""; }

    testing::ScratchFolder folder_;
    World world_;
    SpriteRenderer* renderer_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, LoopsTheEntryState) {
    EXPECT_EQ(animator_->CurrentState(), "I");
    EXPECT_EQ(Shown(), "red");
    Run(2);
    EXPECT_EQ(Shown(), "green");
    Run(2);
    EXPECT_EQ(Shown(), "red");
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopGoesOnToItsNextState) {
    animator_->SetTrigger("Jump1");
    EXPECT_EQ(Shown(), "green");
    Run(2);
    EXPECT_EQ(Shown(), "red");
    Run(1);
    EXPECT_EQ(animator_->CurrentState(), "Jump1");  // the last frame still has its time
    Run(1);
    EXPECT_EQ(animator_->CurrentState(), "J2");
    EXPECT_EQ(Shown(), "pair");
}

TEST_F(AnimatorTest, AClipWithoutNextHoldsItsLastFrame) {
    animator_->SetTrigger("B");
    Run(20);
    EXPECT_EQ(animator_->CurrentState(), "B");
    EXPECT_EQ(Shown(), "green");
    animator_->SetTrigger("B");  // starts again
    EXPECT_EQ(Shown(), "red");
}

TEST_F(AnimatorTest, TriggersOfTheLoopingStateOrUnknownOnesChangeNothing) {
    Run(2);
    animator_->SetTrigger("I");
    animator_->SetTrigger("Nope");
    EXPECT_EQ(animator_->CurrentState(), "I");
    EXPECT_EQ(Shown(), "green");
}

TEST_F(AnimatorTest, ADisabledAnimatorStopsInPlace) {
    animator_->SetEnabled(false);
    // These 0.3 s would bring a running animator to green. The disabled time is not made up later
    // either: 0.4 s in total would show red, but the 0.1 s after enabling shows green.
    Run(6);
    EXPECT_EQ(Shown(), "red");
    animator_->SetEnabled(true);
    Run(2);
    EXPECT_EQ(Shown(), "green");
}

TEST(AnimatorControllerData, RejectsMalformedControllers) {
    // Leaving out trigger, fps or loop is not what gets these refused, since the lookup test below
    // loads states without them.
    const char* cases[] = {
        "[",
        R"({"states": []})",
        R"({"states": [{"name": "I", "frames": []}]})",
        R"({"states": [{"name": "I", "frames": ["a"], "fps": 0}]})",
        R"({"entry": "X", "states": [{"name": "I", "frames": ["a"]}]})",
        R"({"states": [{"name": "I", "frames": ["a"], "loop": false, "next": "Q"}]})",
        R"({"states": [{"frames": ["a"]}]})",
        R"({"states": [{"name": "I", "frames": "a"}]})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(AnimatorController::Parse(json, "test"), nullptr);
    }
}

TEST(AnimatorControllerData, FindFollowsTheResourceRootsAndForgetsMisses) {
    testing::ScratchFolder first;
    testing::ScratchFolder second;
    // The entry differs per root, so a loaded controller reveals which file it came from.
    const auto write = [](const testing::ScratchFolder& root, const char* entry) {
        testing::WriteText(root.Path() / "art" / "controllers" / "fighter.controller.json",
                           std::string(R"({"entry": ")") + entry + R"(", "states": [
            {"name": "I", "frames": ["red"]}, {"name": "J", "frames": ["green"]}]})");
    };
    World world;
    Resources::SetRoots({first.Path()});
    EXPECT_EQ(AnimatorController::Find(world, "fighter"), nullptr);
    write(first, "I");
    const auto fromFirst = AnimatorController::Find(world, "fighter");
    ASSERT_TRUE(fromFirst);                                            // the miss was not kept
    EXPECT_EQ(AnimatorController::Find(world, "fighter"), fromFirst);  // read once per file

    write(second, "J");
    Resources::SetRoots({second.Path()});
    const auto fromSecond = AnimatorController::Find(world, "fighter");
    ASSERT_TRUE(fromSecond);
    EXPECT_EQ(fromSecond->States()[static_cast<size_t>(fromSecond->Entry())].name, "J");

    // Each world keeps its own.
    World other;
    EXPECT_NE(AnimatorController::Find(other, "fighter"), fromSecond);
    // The roots are not tied to a world, so they are cleared before the scratch folders go.
    Resources::SetRoots({});
}

}  // namespace
}  // namespace engine
