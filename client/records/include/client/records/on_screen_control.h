// One button of the arena's on-screen fighting controls, as authored: the command it gives,
// its label, and where it sits on the screen.
#pragma once

#include <array>
#include <string>

#include "client/frame/enum_names.h"
#include "engine/math.h"

enum class ScreenControl {
    Left,
    Right,
    Jump,
    Block,
    Charge,
    Combat,
    Technique,
    ChangeTechnique,
    SmallBlast,
    Transformation,
};

template <>
struct EnumNames<ScreenControl> {
    static constexpr std::array<EnumEntry<ScreenControl>, 10> entries{{
        {ScreenControl::Left, "Left"},
        {ScreenControl::Right, "Right"},
        {ScreenControl::Jump, "Jump"},
        {ScreenControl::Block, "Block"},
        {ScreenControl::Charge, "Charge"},
        {ScreenControl::Combat, "Combat"},
        {ScreenControl::Technique, "Technique"},
        {ScreenControl::ChangeTechnique, "ChangeTechnique"},
        {ScreenControl::SmallBlast, "SmallBlast"},
        {ScreenControl::Transformation, "Transformation"},
    }};
};

struct OnScreenControl {
    ScreenControl control = ScreenControl::Left;
    std::string label;
    // The corner or edge of the screen it keeps to, as a fraction ((0, 0) bottom left), and
    // its centre's offset from there, in canvas units of a 1920x1080 screen.
    engine::Vec2 anchor;
    engine::Vec2 position;
    engine::Vec2 size{140, 140};
};
