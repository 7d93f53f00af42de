// Sets its renderer's drawing order at start.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/renderer.h"

class ConfigureLayer : public engine::Component {
public:
    engine::Handle<engine::Renderer> renderer;  // the one on this object when unset
    int layer = 25;

protected:
    void Start() override;
};
