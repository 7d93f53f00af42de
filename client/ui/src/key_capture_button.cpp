/*
 * Turns a button into a key picker: a click or submit starts a capture, and the next key pressed
 * in a later frame goes to onKey. Escape, losing the selection or being disabled ends the capture
 * through onCancel instead.
 */
#include "client/ui/key_capture_button.h"

#include "engine/world.h"

void KeyCaptureButton::StartCapture() {
    capturing_ = true;
    // Update skips this frame, so the key that submitted the button is not taken as the answer.
    startFrame_ = GetWorld().Time().FrameCount();
}

void KeyCaptureButton::CancelCapture() {
    if (!capturing_) return;
    capturing_ = false;
    if (onCancel) onCancel();
}

void KeyCaptureButton::OnPointerClick(const engine::PointerEventData& e) {
    Button::OnPointerClick(e);
    if (!capturing_) StartCapture();
}

void KeyCaptureButton::OnSubmit() {
    // While capturing, a submit must not press the button again: its key is one Update can
    // capture.
    if (capturing_) return;
    Button::OnSubmit();
    StartCapture();
}

void KeyCaptureButton::OnDeselect() {
    CancelCapture();
}

void KeyCaptureButton::OnDisable() {
    Button::OnDisable();
    CancelCapture();
}

void KeyCaptureButton::Update() {
    if (!capturing_ || GetWorld().Time().FrameCount() == startFrame_) return;
    const engine::Input& input = GetWorld().GetInput();
    if (input.GetKeyDown(engine::Key::Escape)) {
        CancelCapture();
        return;
    }
    // When several keys go down in one frame, the lowest-numbered one wins; Tab is passed over.
    for (size_t k = 1; k < static_cast<size_t>(engine::Key::Count); ++k) {
        auto key = static_cast<engine::Key>(k);
        if (key == engine::Key::Tab || !input.GetKeyDown(key)) continue;
        // Cleared before the callback, so onKey may start a new capture.
        capturing_ = false;
        if (onKey) onKey(key);
        return;
    }
}
