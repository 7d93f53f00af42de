// What a pooled effect draws with: its sprite renderer and the animator that plays on it.
#pragma once

#include "engine/component.h"

namespace engine {
class SpriteRenderer;
class Animator;
}  // namespace engine

class EffectConfigurationUI : public engine::Component {
public:
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::Animator* animator = nullptr;
};
