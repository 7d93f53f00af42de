/*
 * Plays the transitions of a window through one tween. Open queues its actions in eventData, and
 * OnOpened runs them when the intro ends; Close hides the content first and cleans up when the
 * exit ends. Both begin with Reset, so a new request cancels the pending callbacks of the one
 * before. Without a tween either transition completes at once.
 */
#include "client/ui/window_animation_motor.h"

void WindowAnimationMotor::Reset() {
    eventData.clear();
    if (engine::UiTween* tween = mainTween.Get()) {
        // This removes every listener on these two events, including any added from elsewhere.
        tween->onIntroEnd.RemoveAllListeners();
        tween->onExitEnd.RemoveAllListeners();
    }
}

void WindowAnimationMotor::Open(const std::shared_ptr<WindowParam>& param, int window,
                                std::function<void()> action) {
    Reset();
    // The actions run in the order queued: the window, its canvas, then the caller's action, which
    // thus finds both active. Each holds a shared pointer to the param, which keeps it alive until
    // the intro ends.
    eventData.push_back([param, window] {
        if (engine::GameObject* content = param->GetWindow(window)) content->SetActive(true);
    });
    eventData.push_back([param] { param->ActiveCanvas(true); });
    if (action) eventData.push_back(std::move(action));
    engine::UiTween* tween = mainTween.Get();
    if (!tween) {
        OnOpened();
        return;
    }
    if (engine::UiImage* shade = canvasImage.Get()) shade->GetGameObject().SetActive(true);
    tween->SetEnabled(true);
    tween->onIntroEnd.AddListener([this] { OnOpened(); });
    // Plays the opening even when an earlier request left the tween half open.
    tween->PlayIntro();
}

void WindowAnimationMotor::OnOpened() {
    std::vector<std::function<void()>> queued;
    // Taken out before Reset, which would otherwise clear the actions before they have run.
    queued.swap(eventData);
    // Done before the actions, so that one of them may start the next transition (a
    // window closed as soon as it has opened) without it being undone here.
    Reset();
    if (engine::UiTween* tween = mainTween.Get()) tween->SetEnabled(false);
    for (auto& action : queued) {
        action();
    }
}

void WindowAnimationMotor::Close(const std::shared_ptr<WindowParam>& param,
                                 std::function<void()> action) {
    Reset();
    engine::UiTween* tween = mainTween.Get();
    if (tween) tween->SetEnabled(true);
    // The content disappears before the exit plays; only the shade and the tween are left for the
    // animation.
    param->ActiveCanvas(false);
    if (engine::GameObject* selected = param->SelectedWindow()) selected->SetActive(false);
    auto finish = [this, param] {
        // Repeated in case the canvas was activated again while the exit was playing.
        param->ActiveCanvas(false);
        if (engine::UiTween* t = mainTween.Get()) t->SetEnabled(false);
        if (engine::UiImage* shade = canvasImage.Get()) {
            shade->color = engine::Color::Clear();
            shade->GetGameObject().SetActive(false);
        }
    };
    if (!tween) {
        finish();
        if (action) action();
        return;
    }
    // The cleanup is registered ahead of the caller's action, the same order as in the branch
    // without a tween.
    tween->onExitEnd.AddListener(finish);
    if (action) tween->onExitEnd.AddListener(std::move(action));
    tween->PlayExit();
}

void WindowAnimationMotor::OverrideOrder(int value) {
    // -1 stands for the default order, so it cannot be used as an order itself.
    if (engine::Canvas* c = canvas.Get()) c->sortingOrder = value == -1 ? defaultOrder : value;
}
