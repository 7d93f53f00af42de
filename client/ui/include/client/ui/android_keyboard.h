// Opens the touch keyboard for the chat and hands its text over once it is done.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"

class AndroidKeyboard : public engine::Component {
public:
    void OpenKeyboard(std::function<void(const std::string&)> onText);
    bool IsChatOpened() const { return chatOpened_; }

protected:
    void Update() override;

private:
    std::function<void(const std::string&)> onText_;
    bool chatOpened_ = false;
    bool polling_ = false;
};
