/*
 * Feeds events through an SdlInput and checks what the World's Input then reports. The first test
 * fills in SDL_Event structs itself, while the fixture attaches SDL virtual controllers and drains
 * SDL's own event queue into Feed. Both depend on how Input treats frames: a press or release
 * shows until BeginFrame, while a held key or button lasts across it, so where BeginFrame stands
 * decides what a check proves.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sdl_input.h"
#include "engine/world.h"

namespace engine {
namespace {

// The event starts zeroed, so the keycode in keysym.sym stays 0 and only the scancode can tell
// Feed which key is meant.
SDL_Event KeyEvent(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(SdlInput, KeysTextMouseAndFingersReachTheWorldsInput) {
    World world;
    world.SetScreenSize({1000, 500});
    SdlInput sdl(world);
    Input& input = world.GetInput();

    struct Case {
        SDL_Scancode scancode;
        Key key;
    };
    // Return and keypad Enter share Key::Return, so each case has to release its key before the
    // next one can count as a new press.
    const Case keys[] = {{SDL_SCANCODE_TAB, Key::Tab},
                         {SDL_SCANCODE_RETURN, Key::Return},
                         {SDL_SCANCODE_KP_ENTER, Key::Return},
                         {SDL_SCANCODE_ESCAPE, Key::Escape},
                         {SDL_SCANCODE_LEFT, Key::Left},
                         {SDL_SCANCODE_LSHIFT, Key::LeftShift},
                         {SDL_SCANCODE_D, Key::D},
                         {SDL_SCANCODE_SPACE, Key::Space}};
    for (const Case& c : keys) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_TRUE(sdl.Feed(KeyEvent(c.scancode, true)));
        EXPECT_TRUE(input.GetKeyDown(c.key));
        // Ends the frame of the press, so the release below is checked in a frame of its own.
        input.BeginFrame();
        sdl.Feed(KeyEvent(c.scancode, false, false));
        EXPECT_TRUE(input.GetKeyUp(c.key));
        EXPECT_FALSE(input.GetKey(c.key));
        input.BeginFrame();
    }
    // A repeat of a held key is not a new press.
    sdl.Feed(KeyEvent(SDL_SCANCODE_A, true));
    // Without this the first press would still count as new, and the check below could not tell
    // whether the repeat was ignored.
    input.BeginFrame();
    sdl.Feed(KeyEvent(SDL_SCANCODE_A, true, true));
    EXPECT_FALSE(input.GetKeyDown(Key::A));
    EXPECT_TRUE(input.GetKey(Key::A));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The accented letter takes two bytes in UTF-8, so this also shows that text passes through
    // whole rather than byte by byte.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "é!");
    sdl.Feed(text);
    EXPECT_EQ(input.TextThisFrame(), "é!");

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 40;
    click.button.y = 30;
    sdl.Feed(click);
    // Asserted rather than expected, because the next lines dereference the result.
    ASSERT_TRUE(input.FindPointer(0));
    EXPECT_TRUE(input.FindPointer(0)->pressedThisFrame);
    EXPECT_EQ(input.FindPointer(0)->position, (Vec2{40, 30}));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window, so they are scaled by the screen
    // size: 0.5 * 1000 = 500 and 0.25 * 500 = 125. Mouse positions are already in pixels.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    sdl.Feed(finger);
    // Finger 3 arrives as pointer 4: finger ids are shifted by one, which keeps finger 0 apart
    // from the mouse at pointer 0.
    ASSERT_TRUE(input.FindPointer(4));
    EXPECT_EQ(input.FindPointer(4)->position, (Vec2{500, 125}));

    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(sdl.Feed(other));
}

// SDL's virtual controllers stand in for pads plugged in and out.
class SdlGamepadTest : public ::testing::Test {
protected:
    // Changes to a virtual pad become events only when SDL updates its joysticks, so each helper
    // ends with this call to bring Input up to date.
    void Pump() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            sdl_.Feed(e);
        }
    }
    // Returns the instance id, since a device index can shift when another pad goes. Pump must run
    // before the pad is used: SDL_JoystickFromInstanceID finds only opened joysticks, and the
    // fixture opens none itself.
    int Attach() {
        int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        Pump();
        return id;
    }
    void SetButton(SDL_JoystickID id, SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(id), button, down ? 1 : 0);
        Pump();
    }
    // Detaching needs the current device index, so it is looked up from the id. An id that matches
    // no device only pumps events.
    void Detach(SDL_JoystickID id) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        Pump();
    }

    // Declaration order matters: sdl_ and input_ are both built from world_, and sdl_ is destroyed
    // before it.
    World world_;
    SdlInput sdl_{world_};
    Input& input_ = world_.GetInput();
};

TEST_F(SdlGamepadTest, PadsArePluggedInPressedAndUnplugged) {
    ASSERT_EQ(input_.GamepadCount(), 0);
    SDL_JoystickID first = Attach();
    SDL_JoystickID second = Attach();
    EXPECT_EQ(sdl_.OpenGamepads(), 2);
    EXPECT_EQ(input_.GamepadCount(), 2);

    SetButton(first, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(input_.GetButtonDown(GamepadButton::A));
    SetButton(second, SDL_CONTROLLER_BUTTON_A, true);
    input_.BeginFrame();
    SetButton(first, SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(input_.GetButton(GamepadButton::A));  // the second pad still holds it
    SetButton(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_TRUE(input_.GetButton(GamepadButton::DpadLeft));

    // Full left reads as -1 and 16000 as about 0.49. A sum would give about -0.51 and the latest
    // value 0.49, so -1 can only come from choosing the larger deflection.
    SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(first), SDL_CONTROLLER_AXIS_LEFTX,
                               -32768);
    SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(second), SDL_CONTROLLER_AXIS_LEFTX,
                               16000);
    Pump();
    EXPECT_FLOAT_EQ(input_.GetAxis(GamepadAxis::LeftX), -1);  // the pad pushed furthest
    EXPECT_NEAR(input_.GetAxis(GamepadAxis::RightY), 0, 1e-6);

    // Clears earlier presses and releases, so the release seen below comes from the unplugging.
    input_.BeginFrame();
    Detach(second);  // unplugged while holding A and left
    EXPECT_EQ(input_.GamepadCount(), 1);
    EXPECT_EQ(sdl_.OpenGamepads(), 1);
    EXPECT_TRUE(input_.GetButtonUp(GamepadButton::A));
    EXPECT_FALSE(input_.GetButton(GamepadButton::A));
    EXPECT_FALSE(input_.GetButton(GamepadButton::DpadLeft));
    input_.BeginFrame();
    EXPECT_FALSE(input_.GetButtonUp(GamepadButton::A));

    Detach(first);
    EXPECT_EQ(input_.GamepadCount(), 0);
    // The first pad was still pushed fully left when it went, so 0 shows that its axis value left
    // with it.
    EXPECT_FLOAT_EQ(input_.GetAxis(GamepadAxis::LeftX), 0);
}

}  // namespace
}  // namespace engine
