/*
 * Passes a figure's animation triggers on to its registered animators, so the layers change
 * together. Animators are held by handle and not owned; those destroyed are dropped at the next
 * trigger.
 */
#include "client/appearance/controller_animation.h"

#include <algorithm>

#include "engine/animator.h"

void ControllerAnimation::Register(engine::Animator& animator) {
    // One entry per animator, so a rig may register at each redraw without a trigger being set
    // twice.
    if (!IsRegistered(animator)) animatorData.push_back(engine::HandleOf(animator));
}

void ControllerAnimation::Deregister(engine::Animator& animator) {
    std::erase_if(animatorData, [&](const auto& handle) { return handle.Get() == &animator; });
}

bool ControllerAnimation::IsRegistered(const engine::Animator& animator) const {
    return std::any_of(animatorData.begin(), animatorData.end(),
                       [&](const auto& handle) { return handle.Get() == &animator; });
}

void ControllerAnimation::UpdateAnimation(std::string_view trigger) {
    lastAnimation = trigger;
    std::erase_if(animatorData, [](const auto& handle) { return !handle; });
    for (const auto& handle : animatorData) {
        handle->SetTrigger(trigger);
    }
}
