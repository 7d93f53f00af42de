// A paged list in its own window, with a title, a feedback line, and apply and close
// buttons that call the caller's actions.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/ui/choice_motor.h"
#include "client/ui/window_animation.h"
#include "client/ui/window_param.h"

class IChoiceMenuData {
public:
    virtual ~IChoiceMenuData() = default;
    virtual const std::function<void()>& OnClose() const = 0;
    virtual const std::function<void()>& OnApply() const = 0;
};

class ChoiceMenuData : public IChoiceMenuData {
public:
    ChoiceMenuData(std::function<void()> onClose, std::function<void()> onApply)
        : onClose_(std::move(onClose)), onApply_(std::move(onApply)) {}
    const std::function<void()>& OnClose() const override { return onClose_; }
    const std::function<void()>& OnApply() const override { return onApply_; }

private:
    std::function<void()> onClose_;
    std::function<void()> onApply_;
};

class ChoiceMenu : public ChoiceMotor {
public:
    struct UI {
        engine::Handle<engine::Text> tittle_text;
        engine::Handle<engine::Text> feedback_text;
        engine::Handle<engine::Button> applyButton;  // either button may be absent
        engine::Handle<engine::Button> closeButton;
    };

    UI _ui;
    engine::Handle<WindowAnimation> _animation;
    std::shared_ptr<WindowParam> windowParam = std::make_shared<WindowParam>();
    std::function<void()> onClose;
    std::function<void()> onApply;

    using ChoiceMotor::Configure;
    // Keeps both actions; a button is usable only when its action is given.
    void Configure(const IChoiceMenuData& menuData);
    void OverrideApplyEvent(std::function<void()> apply);
    void ConfigureTittle(std::string title);
    void EnableApplyButton(bool arg);
    void EnableCloseButton(bool arg);
    void Open(std::function<void()> onOpened = {});
    void Close(std::function<void()> onClosed);
    // The buttons' handlers.
    void Apply();
    void Close();
    // A line under the list ("Connecting.."); empty hides it.
    void Feedback(std::string message);

protected:
    void Awake() override;
};
