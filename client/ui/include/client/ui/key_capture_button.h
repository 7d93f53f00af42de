// A button that, once pressed, takes the next key pressed as its answer. While it waits,
// Return, Escape and the arrows are its own; Escape gives up, and so does the focus or a
// press going elsewhere. Tab stays the focus's key and is never taken.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/button.h"
#include "engine/input.h"

class KeyCaptureButton : public engine::Button {
public:
    std::function<void(engine::Key)> onKey;
    std::function<void()> onCancel;

    void StartCapture();
    void CancelCapture();
    bool Capturing() const { return capturing_; }

    void OnPointerClick(const engine::PointerEventData& e) override;
    void OnSubmit() override;
    void OnDeselect() override;
    bool CapturesKeys() const override { return capturing_; }
    bool OnMove(engine::MoveDirection) override { return capturing_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool capturing_ = false;
    int64_t startFrame_ = -1;  // the key that started the wait is not its answer
};
