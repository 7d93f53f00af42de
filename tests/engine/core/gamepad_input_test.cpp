/*
 * Drives an Input by hand, with BeginFrame marking each frame boundary, and checks what queries
 * report when pad 1 is unplugged and later plugged in again.
 */
#include <gtest/gtest.h>

#include "engine/input.h"

namespace engine {
namespace {

TEST(GamepadInput, AnUnpluggedPadReleasesWhatItHeldForOneFrame) {
    Input input;
    input.SetGamepadButton(1, GamepadButton::X, true);
    input.SetGamepadAxis(1, GamepadAxis::LeftTrigger, 0.7f);
    input.BeginFrame();
    ASSERT_TRUE(input.GetButton(GamepadButton::X));
    // X is held at this moment, so its release shows in the current frame and is gone after the
    // next BeginFrame.
    input.DisconnectGamepad(1);
    EXPECT_EQ(input.GamepadCount(), 0);
    EXPECT_TRUE(input.GetButtonUp(GamepadButton::X));
    EXPECT_FALSE(input.GetButton(GamepadButton::X));
    EXPECT_FLOAT_EQ(input.GetAxis(GamepadAxis::LeftTrigger), 0);
    input.BeginFrame();
    EXPECT_FALSE(input.GetButtonUp(GamepadButton::X));

    // Plugged in again under the same id, it starts from nothing held.
    input.ConnectGamepad(1);
    EXPECT_EQ(input.GamepadCount(), 1);
    EXPECT_FALSE(input.GetButton(GamepadButton::X));
    input.SetGamepadAxis(1, GamepadAxis::LeftX, 4);
    EXPECT_FLOAT_EQ(input.GetAxis(GamepadAxis::LeftX), 1);  // clamped
}

}  // namespace
}  // namespace engine
