// A window's opening (intro) and closing (exit) transition: its object scales and its
// canvas group (or shade image) fades over authored durations. Toggle plays whichever fits
// the state; the end of each raises its event. A disabled tween holds where it is.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui_event.h"

namespace engine {

class CanvasGroup;
class UiImage;

enum class TweenState { Closed, Opening, Open, Closing };

class UiTween : public Component {
public:
    float introDuration = 0.25f;  // seconds
    float exitDuration = 0.2f;
    Vec3 closedScale{0.8f, 0.8f, 1};
    Vec3 openScale{1, 1, 1};
    float closedAlpha = 0;
    float openAlpha = 1;
    Handle<CanvasGroup> fadeGroup;  // the group on this object when unset
    Handle<UiImage> shade;          // an image whose alpha follows too, if any
    float shadeOpenAlpha = 0.6f;

    UiEvent<> onIntroEnd;
    UiEvent<> onExitEnd;

    void Toggle();
    void PlayIntro();
    void PlayExit();
    TweenState State() const { return state_; }
    bool IsOpen() const { return state_ == TweenState::Open || state_ == TweenState::Opening; }

protected:
    void Update() override;

private:
    void Apply();
    TweenState state_ = TweenState::Closed;
    float progress_ = 0;  // 0 closed .. 1 open
};

}  // namespace engine
