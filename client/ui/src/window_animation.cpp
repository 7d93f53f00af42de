/*
 * Passes a window's open and close requests on to its motor. The External calls store the given
 * WindowParam first, and the Base calls then use the stored one, so a Base call needs an earlier
 * External call or a param set in another way.
 */
#include "client/ui/window_animation.h"

#include <spdlog/spdlog.h>

void WindowAnimation::ExternalOpen(std::shared_ptr<WindowParam> windowParam,
                                   std::function<void()> onOpen) {
    param = std::move(windowParam);
    // Opening from outside selects the first window of the list.
    BaseOpen(0, std::move(onOpen));
}

WindowAnimationMotor* WindowAnimation::Motor() const {
    WindowAnimationMotor* motor = _motor.Get();
    // Either one missing gives the same warning and a null result. The request is then dropped and
    // its callback does not run.
    if (!motor || !param) {
        spdlog::warn("param not found: window motor");
        return nullptr;
    }
    return motor;
}

void WindowAnimation::BaseOpen(int targetWindow, std::function<void()> onOpen) {
    if (WindowAnimationMotor* motor = Motor()) motor->Open(param, targetWindow, std::move(onOpen));
}

void WindowAnimation::ExternalClose(std::shared_ptr<WindowParam> windowParam,
                                    std::function<void()> onClose) {
    param = std::move(windowParam);
    BaseClose(std::move(onClose));
}

void WindowAnimation::BaseClose(std::function<void()> onClose) {
    if (WindowAnimationMotor* motor = Motor()) motor->Close(param, std::move(onClose));
}

void WindowAnimation::OverrideOrder(int value) {
    // Takes the motor directly, since the drawing order can be changed without a param.
    if (WindowAnimationMotor* motor = _motor.Get()) motor->OverrideOrder(value);
}
