/*
 * Opens the touch keyboard and polls it on each update until it is no longer visible, then passes
 * its text to the callback given at opening.
 */
#include "client/ui/android_keyboard.h"

#include "engine/touch_keyboard.h"
#include "engine/world.h"

void AndroidKeyboard::OpenKeyboard(std::function<void(const std::string&)> onText) {
    onText_ = std::move(onText);
    engine::TouchKeyboard::Of(GetWorld()).Open({});
    chatOpened_ = true;
    polling_ = true;
}

void AndroidKeyboard::Update() {
    if (!polling_) return;
    auto& keyboard = engine::TouchKeyboard::Of(GetWorld());
    if (keyboard.Visible()) return;
    // Polling stops first, so one closing delivers its text once.
    polling_ = false;
    chatOpened_ = false;
    // A cancelled keyboard closes the chat without sending anything.
    if (keyboard.Done() && onText_) onText_(keyboard.GetText());
}
