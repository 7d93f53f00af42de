// Flashes one tweened panel: it opens, stays `timeToReload` seconds, closes, and shortly
// after runs its actions.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/routines.h"
#include "engine/ui_tween.h"

class UiAnimationSingle : public engine::Component {
public:
    engine::Handle<engine::UiTween> tween;
    float timeToReload = 0;
    std::vector<std::function<void()>> actions;

    void PlayAnimation();
    void FadeIn(float time, std::vector<std::function<void()>> fadeActions);
    void OnFadeInEnd();
    void FadeOut();
    void OnFadeOutEnd();

protected:
    void Awake() override;

private:
    engine::Routine CloseLater();
    engine::Routine FinishLater();
};
