// What the start and sign-in scenes show behind their messages: the game's background, dimmed
// so text stays readable, and its logo.
#pragma once

#include "engine/math.h"

class ConfiguracaoKavo;
class UiBuilder;

namespace engine {
class GameObject;
}

namespace scenes {

void BuildTitleBackdrop(UiBuilder& b, engine::GameObject& canvas, const ConfiguracaoKavo& game,
                        engine::Vec2 logoCentre, float logoSize);

}  // namespace scenes
