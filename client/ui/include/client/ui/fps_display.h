// Shows the smoothed frame time and rate in white at the top left of the screen.
#pragma once

#include "engine/canvas.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/text.h"

class FPSDisplay : public engine::Component {
public:
    float deltaTime = 0;  // seconds, smoothed
    const engine::Text* Label() const { return label_.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::Canvas> canvas_;
    engine::Handle<engine::Text> label_;
};
