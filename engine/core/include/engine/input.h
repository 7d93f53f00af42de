// Keyboard, pointer, text and gamepad input of the current frame. The platform layer feeds
// it between frames; game code only reads it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// The buttons and axes of a game controller in SDL's layout: A is the bottom face button, B
// the right one, X the left one, Y the top one, whatever the pad prints on them.
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Sticks run from -1 to 1 (x positive right, y positive down); triggers from 0 to 1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// One finger or the mouse. The mouse is pointer 0; fingers count from 1.
struct Pointer {
    int id = 0;
    Vec2 position;  // screen pixels, origin top left
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

class Input {
public:
    bool GetKey(Key key) const { return held_[Index(key)]; }
    bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
    bool GetKeyUp(Key key) const { return released_[Index(key)]; }
    // Text typed this frame (UTF-8), for text fields.
    const std::string& TextThisFrame() const { return text_; }
    const std::vector<Pointer>& Pointers() const { return pointers_; }
    const Pointer* FindPointer(int id) const;
    // Gamepads: a button counts as held while any connected pad holds it; an axis reads the
    // pad that pushes it furthest.
    bool GetButton(GamepadButton button) const;
    bool GetButtonDown(GamepadButton button) const;
    bool GetButtonUp(GamepadButton button) const;
    float GetAxis(GamepadAxis axis) const;
    int GamepadCount() const;

    // Feeding, by the platform layer or a test.
    void BeginFrame();
    void SetKey(Key key, bool down);
    void AppendText(const std::string& text) { text_ += text; }
    void SetPointer(int id, Vec2 position, bool down);
    // A finger lifted: it is reported released for one frame, then forgotten.
    void ReleasePointer(int id);
    // Pads by an id the platform chooses. A pad unplugged releases what it held, reported
    // for one frame, and is forgotten after it.
    void ConnectGamepad(int id);
    void DisconnectGamepad(int id);
    void SetGamepadButton(int id, GamepadButton button, bool down);
    void SetGamepadAxis(int id, GamepadAxis axis, float value);

private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static constexpr size_t kButtons = static_cast<size_t>(GamepadButton::Count);
    static constexpr size_t kAxes = static_cast<size_t>(GamepadAxis::Count);

    struct Gamepad {
        int id = 0;
        bool connected = true;
        std::array<bool, kButtons> held{};
        std::array<bool, kButtons> pressed{};
        std::array<bool, kButtons> released{};
        std::array<float, kAxes> axes{};
    };
    Gamepad* FindGamepad(int id);
    template <class Test>
    bool AnyGamepad(Test test) const;

    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> pressed_{};
    std::array<bool, kKeys> released_{};
    std::string text_;
    std::vector<Pointer> pointers_;
    std::vector<int> liftedPointers_;
    std::vector<Gamepad> gamepads_;
};

}  // namespace engine
