// A one-line text field: a click focuses it and starts text input (the stand-in for a touch
// keyboard); typed text is appended up to the length limit, Backspace removes the last
// character, Return ends the edit.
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

protected:
    void Update() override;

private:
    void ShowText();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
