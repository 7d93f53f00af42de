// The trigger broadcaster of one fighter: every animator of its rig plays the same
// trigger at the same time, so the layers move as one figure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Animator;
}

class ControllerAnimation : public engine::Component {
public:
    // An animator registered twice is kept once: the rig registers a slot again every
    // time it redraws it.
    void Register(engine::Animator& animator);
    void Deregister(engine::Animator& animator);
    // Keeps the trigger as the last one, then sets it on every registered animator, in
    // registration order. Animators destroyed meanwhile are dropped.
    void UpdateAnimation(std::string_view trigger);
    // Empty before the first trigger.
    const std::string& LastAnimation() const { return lastAnimation; }
    size_t RegisteredCount() const { return animatorData.size(); }
    bool IsRegistered(const engine::Animator& animator) const;

    std::vector<engine::Handle<engine::Animator>> animatorData;
    std::string lastAnimation;
};
