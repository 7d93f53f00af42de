// The frame of an animated window on its own canvas: a full-screen shade that dims what is
// behind and takes every pointer, the transition panel that zooms in and out, the shared
// animator and the window component. The window's own objects go under `content`, shown
// only once the opening has played.
#pragma once

#include <string>

#include "client/ui/window_animation.h"
#include "client/ui/window_param.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

struct MenuWindow {
    engine::GameObject* root = nullptr;     // the canvas
    engine::GameObject* content = nullptr;  // the window's objects, hidden until opened
    WindowAnimation* animation = nullptr;
    WindowParam param;
};

// Canvas orders: screens at the bottom, windows over them, notices over every window.
inline constexpr int kScreenOrder = 0;
inline constexpr int kWindowOrder = 20;
inline constexpr int kNoticeOrder = 40;

// `size` is the transition panel's, normally the window's own; `name` prefixes the objects.
MenuWindow BuildMenuWindow(engine::World& world, const std::string& name, int sortingOrder,
                           engine::Vec2 size);
