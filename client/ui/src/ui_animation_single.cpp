/*
 * Runs a timed fade in and out on a tween. FadeIn starts the opening, its end starts a wait of
 * timeToReload seconds, and a second toggle closes it again. After the closing and a short pause
 * the tween is disabled and the stored actions run.
 */
#include "client/ui/ui_animation_single.h"

#include "engine/world.h"

namespace {

constexpr float kAfterClose = 0.1f;  // seconds between the closing's end and the actions

}  // namespace

void UiAnimationSingle::Awake() {
    if (engine::UiTween* t = tween.Get()) {
        t->onIntroEnd.AddListener([this] { OnFadeInEnd(); });
        t->onExitEnd.AddListener([this] { OnFadeOutEnd(); });
    }
}

void UiAnimationSingle::PlayAnimation() {
    // Toggle reverses whatever state the tween is in, so the same call serves for opening and
    // closing.
    if (engine::UiTween* t = tween.Get()) t->Toggle();
}

void UiAnimationSingle::FadeIn(float time, std::vector<std::function<void()>> fadeActions) {
    timeToReload = time;
    actions = std::move(fadeActions);
    if (engine::UiTween* t = tween.Get()) {
        // FinishLater leaves the tween disabled, so it has to be enabled again before each new
        // run.
        t->SetEnabled(true);
        t->Toggle();
    }
}

void UiAnimationSingle::OnFadeInEnd() {
    GetWorld().Routines().Start(CloseLater(), this);
}

void UiAnimationSingle::FadeOut() {
    PlayAnimation();
}

void UiAnimationSingle::OnFadeOutEnd() {
    GetWorld().Routines().Start(FinishLater(), this);
}

engine::Routine UiAnimationSingle::CloseLater() {
    co_await engine::WaitForSeconds{timeToReload};
    PlayAnimation();
}

engine::Routine UiAnimationSingle::FinishLater() {
    co_await engine::WaitForSeconds{kAfterClose};
    if (engine::UiTween* t = tween.Get()) t->SetEnabled(false);
    // Runs over a copy, because an action may call FadeIn, which replaces the list while the loop
    // is still going.
    auto run = actions;
    for (auto& action : run) {
        if (action) action();
    }
}
