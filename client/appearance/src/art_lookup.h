// The rigs' one road to the built art, so that both find controllers and sprites alike.
#pragma once

#include <memory>
#include <string_view>

#include "engine/animator_controller.h"
#include "engine/sprite_library.h"

namespace appearance {

// Null (logged by the engine) for an empty or unknown name.
inline std::shared_ptr<engine::AnimatorController> FindController(std::string_view name) {
    if (name.empty()) return nullptr;
    return engine::AnimatorController::Find(name);
}

inline std::shared_ptr<engine::Sprite> FindSprite(std::string_view name) {
    if (name.empty()) return nullptr;
    return engine::SpriteLibrary::Shared().Find(name);
}

}  // namespace appearance
