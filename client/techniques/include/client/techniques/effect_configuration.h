// One pooled effect object: showing (`enable`) for its effect's time, or hidden and free.
#pragma once

#include "client/techniques/timed_step.h"
#include "engine/component.h"

struct EffectRendererData;
class EffectConfigurationUI;

class EffectConfiguration : public engine::Component {
public:
    // Dresses the effect with the variant's sprite and animation and shows it.
    void Configure(const EffectRendererData& variant);
    // Free again: the hide timer is dropped and the object hidden.
    void Hide();

    engine::Transform& Transform() const { return GetTransform(); }
    engine::GameObject& EffectObject() const { return GetGameObject(); }

    EffectConfigurationUI* _ui = nullptr;
    bool enable = false;
    TimedStep hideTimer;
};
