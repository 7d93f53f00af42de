// A button of a screen's own controls (a fight's on-screen controls, the training menu): a
// tinted panel kept to a corner of its canvas, its label centred on it.
#pragma once

#include <string>

#include "engine/math.h"

namespace engine {
class Button;
class Transform;
class World;
}  // namespace engine

struct ScreenButtonLayout {
    // The object's name: how scripts and tests find the button.
    std::string name;
    std::string label;
    // The corner it keeps to, as a fraction of the canvas ((0, 0) bottom left), and its
    // centre's offset from there, in canvas units.
    engine::Vec2 anchor;
    engine::Vec2 position;
    engine::Vec2 size;
    engine::Color color;
    int fontSize = 28;
};

engine::Button& BuildScreenButton(engine::World& world, engine::Transform& canvas,
                                  const ScreenButtonLayout& layout);
