// A window: forwards its opening and closing to the canvas's shared animator. The param is
// shared with the window's owner, so the content chosen at an opening is the one a later
// closing switches off.
#pragma once

#include <functional>
#include <memory>

#include "client/ui/window_animation_motor.h"
#include "client/ui/window_param.h"

class WindowAnimation : public engine::Component {
public:
    engine::Handle<WindowAnimationMotor> _motor;
    std::shared_ptr<WindowParam> param;

    void ExternalOpen(std::shared_ptr<WindowParam> windowParam, std::function<void()> onOpen = {});
    void BaseOpen(int targetWindow, std::function<void()> onOpen = {});
    void ExternalClose(std::shared_ptr<WindowParam> windowParam,
                       std::function<void()> onClose = {});
    void BaseClose(std::function<void()> onClose = {});
    void OverrideOrder(int value);

private:
    // The motor, or none (logged) without a motor or a window to move.
    WindowAnimationMotor* Motor() const;
};
