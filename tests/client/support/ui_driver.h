// Drives a world's UI as a player would: frames of a fixed length, clicks at a button's
// centre, keys and typed text.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/input_script_player.h"
#include "engine/rect_transform.h"
#include "engine/selectable.h"
#include "engine/ui_system.h"
#include "engine/world.h"

namespace testsupport {

class UiDriver {
public:
    static constexpr float kFrame = 1.0f / 60;

    explicit UiDriver(engine::World& world) : world(world) {}

    void Run(float seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) {
            world.Frame(kFrame);
        }
    }
    // Whether an object of that name is active in the scene.
    bool Shown(const std::string& name) const { return world.Find(name) != nullptr; }
    // A tap on the button whose object name or label is `name`, as `click` of an input script.
    void Click(const std::string& name) {
        world.Frame(kFrame);  // laid out, as it would be once drawn
        engine::Selectable* button = engine::FindSelectable(world, name);
        ASSERT_TRUE(button) << name << " is not shown";
        engine::Rect r =
            button->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        world.GetInput().SetPointer(0, centre, true);
        world.Frame(kFrame);
        world.GetInput().SetPointer(0, centre, false);
        world.Frame(kFrame);
    }
    void Press(engine::Key key) {
        world.GetInput().SetKey(key, true);
        world.Frame(kFrame);
        world.GetInput().SetKey(key, false);
        world.Frame(kFrame);
    }
    void PressPad(engine::GamepadButton button) {
        world.GetInput().SetGamepadButton(0, button, true);
        world.Frame(kFrame);
        world.GetInput().SetGamepadButton(0, button, false);
        world.Frame(kFrame);
    }
    void Type(const std::string& text) {
        world.GetInput().AppendText(text);
        world.Frame(kFrame);
    }
    std::string Focused() {
        engine::Selectable* s = engine::UiSystem::Of(world).Navigation().Focused();
        return s ? s->GetGameObject().Name() : "none";
    }

    engine::World& world;
};

}  // namespace testsupport
