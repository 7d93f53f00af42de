/*
 * Collects typed characters into a text while open, polling the input at the start of every frame.
 * Return closes it as done, while Escape closes it with done_ still false and the typed text kept.
 */
#include "engine/touch_keyboard.h"

#include "base/utf8.h"

#include "engine/input_field.h"
#include "engine/world.h"

namespace engine {

TouchKeyboard::TouchKeyboard(World& world) : world_(world) {
    hook_ = world_.AddHook(FramePhase::BeginFrame, [this] { Poll(); });
}

TouchKeyboard::~TouchKeyboard() {
    world_.RemoveHook(hook_);
}

TouchKeyboard& TouchKeyboard::Of(World& world) {
    return world.Module<TouchKeyboard>();
}

void TouchKeyboard::Open(std::string text) {
    text_ = std::move(text);
    visible_ = true;
    done_ = false;
}

void TouchKeyboard::Poll() {
    if (!visible_) return;
    const Input& input = world_.GetInput();
    text_ += input.TextThisFrame();
    if (input.GetKeyDown(Key::Backspace) && !text_.empty()) {
        text_.resize(base::DropLastCodePoint(text_).size());
    }
    if (input.GetKeyDown(Key::Return)) {
        visible_ = false;
        done_ = true;
    } else if (input.GetKeyDown(Key::Escape)) {
        visible_ = false;
    }
    if (!visible_) closedFrame_ = world_.Time().FrameCount();
}

// Still true for the rest of the frame in which it closed, so that callers asking here do not act
// on the same Return or Escape again.
bool TouchKeyboard::TakesKeys() const {
    return visible_ || closedFrame_ == world_.Time().FrameCount();
}

}  // namespace engine
