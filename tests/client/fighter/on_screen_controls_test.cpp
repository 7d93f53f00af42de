/*
 * Plays touch and mouse pointers against the on-screen buttons and checks the walk and the
 * technique requests they cause. The helper connects the fighter's commands to a global input and
 * builds the authored buttons on top of it, so a pointer passes through the same commands as other
 * input. Each pointer has its own id and holds its own button, which is why two fingers can act at
 * once.
 */
#include <gtest/gtest.h>

#include "client/fighter/controller_movement.h"
#include "client/fighter/global_input.h"
#include "client/fighter/on_screen_controls.h"
#include "engine/rect_transform.h"
#include "fighter_fixture.h"
#include "support/test_data_dir.h"

namespace {

using fighter_test::FighterFixture;

struct Screen {
    // The fixture is only borrowed, so a test has to declare it before the screen and keep it
    // alive for as long.
    explicit Screen(FighterFixture& t) : t(t) {
        input = &t.world.CreateObject("arena input").AddComponent<GlobalInput>();
        input->Configure(*t.fighter->Controller());
        controls = &BuildOnScreenControls(t.world, *input,
                                          testsupport::AuthoredContent().onScreenControls);
        t.Frames(1);
    }

    // The centre of a button on the screen, in pixels.
    engine::Vec2 Centre(const char* name) {
        engine::Transform* button = controls->GetTransform().Find(name);
        EXPECT_NE(button, nullptr) << name;
        engine::Rect r = engine::RectOf(button->GetGameObject()).ScreenRect();
        // A rectangle starting at x 100 with a width of 40 gives 120.
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    FighterFixture& t;
    GlobalInput* input = nullptr;
    engine::GameObject* controls = nullptr;
};

TEST(OnScreenControls, TwoFingersWalkAndFireTogether) {
    FighterFixture t;
    Screen screen(t);
    engine::Input& pointers = t.world.GetInput();
    pointers.SetPointer(1, screen.Centre("Left Button"), true);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), -1);
    pointers.SetPointer(2, screen.Centre("Technique Button"), true);
    t.Frames(1);
    EXPECT_EQ(t.techniques.calls, std::vector<std::string>{"RequestTechnique"});
    EXPECT_TRUE(t.fighter->LeftButtonPressed) << "the first finger still holds left";
    pointers.ReleasePointer(2);
    // The walk must outlast the other finger: lifting the second pointer may end only what that
    // pointer held.
    t.Frames(2);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), -1);
    pointers.ReleasePointer(1);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 0);
    EXPECT_FALSE(t.fighter->LeftButtonPressed);
}

TEST(OnScreenControls, TheMouseHoldsAControlUntilItIsReleased) {
    FighterFixture t;
    Screen screen(t);
    engine::Input& pointers = t.world.GetInput();
    pointers.SetPointer(0, screen.Centre("Right Button"), true);
    t.Frames(3);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 1);
    // Dragged off the button, the press is still the button's.
    pointers.SetPointer(0, {5, 5}, true);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 1);
    // The button is let go away from the control, and the hold must still end.
    pointers.SetPointer(0, {5, 5}, false);
    t.Frames(1);
    EXPECT_EQ(t.fighter->ControllerMovement()->Direction(), 0);
}

}  // namespace
