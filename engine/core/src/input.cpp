/*
 * Turns raw key, pointer and gamepad events into held states plus pressed and released marks that
 * last one frame. The setters compare each event with the held state, so repeated events of the
 * same value add no new mark. BeginFrame clears the marks; World::Frame calls it as its last step,
 * so events fed between two frames are seen by the whole next frame.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Pointer* Input::FindPointer(int id) const {
    for (const Pointer& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void Input::BeginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    text_.clear();
    // A lifted pointer stays listed for one frame so that its release can be read, and goes here.
    std::erase_if(pointers_, [&](const Pointer& p) {
        return std::find(liftedPointers_.begin(), liftedPointers_.end(), p.id) !=
               liftedPointers_.end();
    });
    liftedPointers_.clear();
    for (Pointer& p : pointers_) {
        p.pressedThisFrame = false;
        p.releasedThisFrame = false;
    }
    // Disconnected gamepads likewise last until here, which lets their final button releases be
    // seen.
    std::erase_if(gamepads_, [](const Gamepad& g) { return !g.connected; });
    for (Gamepad& g : gamepads_) {
        g.pressed.fill(false);
        g.released.fill(false);
    }
}

void Input::SetKey(Key key, bool down) {
    size_t i = Index(key);
    // A press and a release fed within one frame set both marks and leave the key not held, so a
    // quick tap is not lost.
    if (down && !held_[i]) pressed_[i] = true;
    if (!down && held_[i]) released_[i] = true;
    held_[i] = down;
}

void Input::SetPointer(int id, Vec2 position, bool down) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const Pointer& p) { return p.id == id; });
    // The first event of an unknown id creates the pointer as not held, so a first event with down
    // set counts as a press.
    if (it == pointers_.end()) {
        pointers_.push_back(Pointer{.id = id, .position = position});
        it = pointers_.end() - 1;
    }
    it->position = position;
    if (down && !it->held) it->pressedThisFrame = true;
    if (!down && it->held) it->releasedThisFrame = true;
    it->held = down;
}

void Input::ReleasePointer(int id) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) return;
    // A pointer that was only hovering leaves without a release mark.
    if (it->held) it->releasedThisFrame = true;
    it->held = false;
    liftedPointers_.push_back(id);
}

// Skips disconnected entries, so a gamepad that returns with the same id in the same frame gets a
// fresh entry beside the old one.
Input::Gamepad* Input::FindGamepad(int id) {
    auto it = std::find_if(gamepads_.begin(), gamepads_.end(),
                           [&](const Gamepad& g) { return g.id == id && g.connected; });
    return it == gamepads_.end() ? nullptr : &*it;
}

template <class Test>
bool Input::AnyGamepad(Test test) const {
    return std::any_of(gamepads_.begin(), gamepads_.end(), test);
}

bool Input::GetButton(GamepadButton button) const {
    size_t i = static_cast<size_t>(button);
    return AnyGamepad([i](const Gamepad& g) { return g.held[i]; });
}

bool Input::GetButtonDown(GamepadButton button) const {
    size_t i = static_cast<size_t>(button);
    return AnyGamepad([i](const Gamepad& g) { return g.pressed[i]; });
}

bool Input::GetButtonUp(GamepadButton button) const {
    size_t i = static_cast<size_t>(button);
    return AnyGamepad([i](const Gamepad& g) { return g.released[i]; });
}

float Input::GetAxis(GamepadAxis axis) const {
    size_t i = static_cast<size_t>(axis);
    float furthest = 0;
    for (const Gamepad& g : gamepads_) {
        // Compares by magnitude but keeps the sign: with -0.8 on one gamepad and 0.5 on another
        // the result is -0.8. On a tie the earlier gamepad wins.
        if (std::abs(g.axes[i]) > std::abs(furthest)) furthest = g.axes[i];
    }
    return furthest;
}

int Input::GamepadCount() const {
    return static_cast<int>(std::count_if(gamepads_.begin(), gamepads_.end(),
                                          [](const Gamepad& g) { return g.connected; }));
}

void Input::ConnectGamepad(int id) {
    if (!FindGamepad(id)) gamepads_.push_back(Gamepad{.id = id});
}

void Input::DisconnectGamepad(int id) {
    Gamepad* g = FindGamepad(id);
    if (!g) return;
    // Buttons held at the moment of unplugging count as released, so no button stays stuck down.
    for (size_t i = 0; i < kButtons; ++i) {
        if (g->held[i]) g->released[i] = true;
    }
    g->held.fill(false);
    g->axes.fill(0);
    g->connected = false;
}

void Input::SetGamepadButton(int id, GamepadButton button, bool down) {
    // An event from an unknown gamepad connects it first, which is why the lookup below cannot
    // return null.
    ConnectGamepad(id);
    Gamepad& g = *FindGamepad(id);
    size_t i = static_cast<size_t>(button);
    if (down && !g.held[i]) g.pressed[i] = true;
    if (!down && g.held[i]) g.released[i] = true;
    g.held[i] = down;
}

void Input::SetGamepadAxis(int id, GamepadAxis axis, float value) {
    ConnectGamepad(id);
    FindGamepad(id)->axes[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

}  // namespace engine
