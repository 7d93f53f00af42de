// A one-line text field: a click (or Return with the focus on it) starts an edit, the
// stand-in for a touch keyboard; typed text is appended up to the length limit, Backspace
// removes the last character, Return or Escape ends the edit. Ctrl+C copies the text,
// Ctrl+V pastes into it. A read-only field can be focused and copied but not changed.
#pragma once

#include <string>

#include "engine/handle.h"
#include "engine/selectable.h"
#include "engine/ui_event.h"

namespace engine {

class Text;

class InputField : public Selectable {
public:
    Handle<Text> textComponent;
    Handle<Text> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // characters (not bytes); 0 = no limit
    bool readOnly = false;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Cut to the limit; calls onValueChanged when it changes.
    void SetText(std::string text);
    bool IsFocused() const { return focused_; }
    void Focus();
    void EndEdit();

    void OnPointerClick(const PointerEventData& e) override;
    void OnDeselect() override;
    // Starts an edit, or ends the one going on.
    void OnSubmit() override;
    bool CapturesKeys() const override { return focused_; }

protected:
    void Update() override;

private:
    void ShowText();
    std::string text_;
    bool focused_ = false;
    int64_t focusFrame_ = -1;  // the Return that started an edit must not end it
};

}  // namespace engine
