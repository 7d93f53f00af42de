/*
 * Animates an object between a closed and an open look by scale, group alpha and the alpha of a
 * shade image. progress_ runs from 0 for closed to 1 for open; Update advances it and Apply writes
 * the look. Starting a direction keeps progress_, so reversing halfway continues from there
 * without a jump.
 */
#include "engine/ui_tween.h"

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace engine {
namespace {

// Fast at first and slow near the end: 0.5 gives 0.75. Closing runs back along the same curve.
float EaseOut(float t) {
    return 1 - (1 - t) * (1 - t);
}

}  // namespace

void UiTween::Toggle() {
    if (IsOpen()) {
        PlayExit();
    } else {
        PlayIntro();
    }
}

void UiTween::PlayIntro() {
    state_ = TweenState::Opening;
    Apply();
}

void UiTween::PlayExit() {
    state_ = TweenState::Closing;
    Apply();
}

void UiTween::Update() {
    if (state_ != TweenState::Opening && state_ != TweenState::Closing) return;
    float dt = GetWorld().Time().DeltaTime();
    if (state_ == TweenState::Opening) {
        // A frame of 0.1 s with a duration of 0.5 adds 0.2. A duration of zero or less finishes on
        // the next Update.
        progress_ = introDuration > 0 ? progress_ + dt / introDuration : 1;
        if (progress_ >= 1) {
            progress_ = 1;
            state_ = TweenState::Open;
            Apply();
            // State and look are final before the listeners run, and the return leaves alone
            // whatever a listener starts.
            onIntroEnd.Invoke();
            return;
        }
    } else {
        progress_ = exitDuration > 0 ? progress_ - dt / exitDuration : 0;
        if (progress_ <= 0) {
            progress_ = 0;
            state_ = TweenState::Closed;
            Apply();
            onExitEnd.Invoke();
            return;
        }
    }
    Apply();
}

void UiTween::Apply() {
    float t = EaseOut(Clamp01(progress_));
    Transform& transform = GetTransform();
    transform.SetLocalScale({Lerp(closedScale.x, openScale.x, t),
                             Lerp(closedScale.y, openScale.y, t),
                             Lerp(closedScale.z, openScale.z, t)});
    CanvasGroup* group = fadeGroup.Get();
    if (!group) group = GetGameObject().GetComponent<CanvasGroup>();
    if (group) group->alpha = Lerp(closedAlpha, openAlpha, t);
    if (UiImage* image = shade.Get()) image->color.a = Lerp(0, shadeOpenAlpha, t);
}

}  // namespace engine
