/*
 * Checks when windows show and hide their contents around an animated transition, and when the
 * callbacks run. The fixture wires the chain by hand: a window uses a motor, which plays a tween
 * on a shade, and a param lists the contents to choose from. Tests open or close a window, run
 * part of the transition in 10 ms frames and look at which objects are active. The last test needs
 * no motor and follows one panel through opening, staying and closing by the world's clock.
 */
#include <gtest/gtest.h>

#include "client/ui/ui_animation_single.h"
#include "client/ui/window_animation.h"
#include "engine/canvas_group.h"
#include "engine/rect_transform.h"
#include "engine/world.h"

namespace {

constexpr float kStep = 0.01f;

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        engine::GameObject& menu = world_.CreateObject("Menu");
        canvas_ = &menu.AddComponent<engine::Canvas>();
        engine::GameObject& shadeObject = world_.CreateObject("Shade", &menu.GetTransform());
        engine::RectOf(shadeObject).Fill();
        auto& shade = shadeObject.AddComponent<engine::UiImage>();
        tween_ = &shadeObject.AddComponent<engine::UiTween>();
        // The tests' waits rest on these two lengths: 0.1 s is halfway through an opening, 0.25 s
        // is past it, and 0.15 s is past a closing.
        tween_->introDuration = 0.2f;
        tween_->exitDuration = 0.1f;
        tween_->shade = engine::HandleOf(shade);
        // The tween starts disabled, and the tests expect it to be disabled again once a
        // transition is over.
        tween_->SetEnabled(false);
        motor_ = &menu.AddComponent<WindowAnimationMotor>();
        motor_->mainTween = engine::HandleOf(*tween_);
        motor_->canvasImage = engine::HandleOf(shade);
        motor_->canvas = engine::HandleOf(*canvas_);

        engine::GameObject& windowObject = world_.CreateObject("Window", &menu.GetTransform());
        window_ = &windowObject.AddComponent<WindowAnimation>();
        window_->_motor = engine::HandleOf(*motor_);
        param_.canvas = Hidden("Backdrop").GetHandle();
        // The order sets the index used for opening and by Shown(): First is 0, Second 1 and Third
        // 2.
        for (const char* name : {"First", "Second", "Third"}) {
            param_.windowList.push_back(Hidden(name).GetHandle());
        }
    }

    engine::GameObject& Hidden(const char* name) {
        engine::GameObject& o = world_.CreateObject(name);
        o.SetActive(false);
        return o;
    }
    void Run(float seconds) {
        // Adding one half rounds to the nearest frame. A quotient such as 0.15 / 0.01 may come out
        // just below 15, and plain truncation would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
            world_.Frame(kStep);
        }
    }
    // Copies of param_ refer to the same objects, so this also answers for a window that was
    // opened with a copy.
    bool Shown(int content) const { return param_.windowList[content]->ActiveSelf(); }

    engine::World world_;
    // These point into objects that world_ owns, so world_ has to outlive their use.
    engine::Canvas* canvas_;
    engine::UiTween* tween_;
    WindowAnimationMotor* motor_;
    WindowAnimation* window_;
    WindowParam param_;
    std::vector<std::string> log_;
};

TEST_F(WindowTest, OpeningShowsTheChosenContentAfterTheTransitionAndClosingHidesIt) {
    // BaseOpen takes just an index and an action, so the param must be in place first;
    // ExternalOpen receives it as an argument.
    window_->param = std::make_shared<WindowParam>(param_);
    window_->BaseOpen(2, [&] { log_.push_back("opened"); });
    Run(0.1f);
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(param_.canvas->ActiveSelf());
    Run(0.15f);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(param_.canvas->ActiveSelf());
    EXPECT_EQ(log_, std::vector<std::string>{"opened"});
    EXPECT_EQ(window_->param->SelectedWindow(), param_.windowList[2].Get());
    EXPECT_FALSE(tween_->Enabled());

    param_.windowList[0]->SetActive(true);  // shown by something else: closing leaves it
    // The chosen content and the backdrop go within the call. The action waits for the 0.1 s
    // closing, which the next 0.15 s cover.
    window_->BaseClose([&] { log_.push_back("closed"); });
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(param_.canvas->ActiveSelf());
    EXPECT_TRUE(Shown(0));
    Run(0.15f);
    EXPECT_EQ(log_, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(motor_->canvasImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(motor_->canvasImage->color, engine::Color::Clear());
}

TEST_F(WindowTest, ASecondOpenDropsTheFirstRequestsActions) {
    window_->ExternalOpen(std::make_shared<WindowParam>(param_), [&] { log_.push_back("first"); });
    Run(0.1f);
    // Comes halfway through the first opening and uses the param which that request left on the
    // window. Content 0, the first request's choice, must not appear, and its action must not run.
    window_->BaseOpen(1, [&] { log_.push_back("second"); });
    Run(0.3f);
    EXPECT_EQ(log_, std::vector<std::string>{"second"});
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(0));
}

TEST_F(WindowTest, TheOwnersParamRemembersTheOpenedContentForTheClosing) {
    // Opening and closing share this one object, because the opening stores the chosen content in
    // it and the closing reads it there.
    auto shared = std::make_shared<WindowParam>(param_);
    window_->ExternalOpen(shared);
    Run(0.3f);
    ASSERT_TRUE(Shown(0));
    window_->ExternalClose(shared);
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(param_.canvas->ActiveSelf());
}

TEST_F(WindowTest, AWindowClosedFromItsOpeningActionFinishesClosing) {
    auto shared = std::make_shared<WindowParam>(param_);
    window_->ExternalOpen(shared, [&] {
        log_.push_back("opened");
        // Asks for the closing while the opening is still reporting that it is done. The end of
        // the opening must not cancel it, and 0.6 s leave room for both transitions, 0.2 s and 0.1
        // s.
        window_->ExternalClose(shared, [&] { log_.push_back("closed"); });
    });
    Run(0.6f);
    EXPECT_EQ(log_, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(motor_->canvasImage->GetGameObject().ActiveSelf());
}

TEST_F(WindowTest, OverrideOrderMinusOneRestoresTheDefault) {
    window_->OverrideOrder(40);
    EXPECT_EQ(canvas_->sortingOrder, 40);
    // -1 is not used as an order but stands for the default, 3. The fixture sets no order of its
    // own.
    window_->OverrideOrder(-1);
    EXPECT_EQ(canvas_->sortingOrder, 3);
}

TEST(UiAnimationSingle, FadeInOpensStaysClosesThenRunsTheActions) {
    engine::World world;
    engine::GameObject& panel = world.CreateObject("Panel");
    world.Instantiate([&](engine::World&) -> engine::GameObject& {
        panel.AddComponent<engine::CanvasGroup>();
        auto& tween = panel.AddComponent<engine::UiTween>();
        tween.introDuration = 0.5f;
        tween.exitDuration = 0.5f;
        panel.AddComponent<UiAnimationSingle>().tween = engine::HandleOf(tween);
        return panel;
    });
    auto* single = panel.GetComponent<UiAnimationSingle>();
    auto* tween = panel.GetComponent<engine::UiTween>();
    // Negative means that the action has not run yet, which is checked once the panel has closed.
    double ranAt = -1;
    // The 2 s count from the end of the opening: open at 0.5 s, closing from about 2.5 s, closed
    // at about 3.0 s, with the action shortly after. The times checked below lie on either side of
    // these points.
    single->FadeIn(2, {[&] { ranAt = world.Time().Time(); }});
    auto runUntil = [&](double t) {
        // The small tolerance absorbs the error of adding up 0.01 s steps, which could otherwise
        // cost one frame too many.
        while (world.Time().Time() < t - 1e-6) {
            world.Frame(kStep);
        }
    };
    runUntil(0.55);
    EXPECT_EQ(tween->State(), engine::TweenState::Open);
    runUntil(2.45);
    EXPECT_EQ(tween->State(), engine::TweenState::Open);
    runUntil(2.6);
    EXPECT_EQ(tween->State(), engine::TweenState::Closing);
    runUntil(3.05);
    EXPECT_EQ(tween->State(), engine::TweenState::Closed);
    EXPECT_LT(ranAt, 0);
    runUntil(3.2);
    EXPECT_NEAR(ranAt, 3.1, 0.06);  // each hand-over may wait for the next 10 ms frame
    EXPECT_FALSE(tween->Enabled());
}

}  // namespace
