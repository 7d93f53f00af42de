// The shared animator of a menu canvas: a window's objects are switched on once the opening
// transition has played, and off at once when it closes. One transition at a time: a new
// request drops what the previous one still had to do.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/ui/window_param.h"
#include "engine/canvas.h"
#include "engine/component.h"
#include "engine/ui_image.h"
#include "engine/ui_tween.h"

class WindowAnimationMotor : public engine::Component {
public:
    engine::Handle<engine::UiTween> mainTween;
    engine::Handle<engine::UiImage> canvasImage;
    std::vector<std::function<void()>> eventData;
    int defaultOrder = 3;
    engine::Handle<engine::Canvas> canvas;

    void Open(const std::shared_ptr<WindowParam>& param, int window,
              std::function<void()> action = {});
    void Close(const std::shared_ptr<WindowParam>& param, std::function<void()> action = {});
    void OverrideOrder(int value);

private:
    void Reset();
    void OnOpened();
};
