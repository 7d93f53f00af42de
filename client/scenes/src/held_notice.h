// The message a scene left on the hub, shown by the scene that comes next before it goes on.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/handle.h"

class NoticeMotor;

class HeldNotice : public engine::Component {
public:
    engine::Handle<NoticeMotor> notice;
    // Runs once the player has closed the notice.
    std::function<void()> then;

protected:
    void Start() override;
};
