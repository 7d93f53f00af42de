#include "engine/input_field.h"

#include "base/utf8.h"

#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/world.h"

namespace engine {

void InputField::SetText(std::string text) {
    if (characterLimit > 0)
        text.resize(base::TruncateToCodePoints(text, static_cast<size_t>(characterLimit)).size());
    if (text == text_) return;
    text_ = std::move(text);
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::Focus() {
    focused_ = true;
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    Focus();
}

void InputField::OnDeselect() {
    EndEdit();
}

void InputField::Update() {
    ShowText();
    if (!focused_) return;
    const Input& input = GetWorld().GetInput();
    if (!input.TextThisFrame().empty()) SetText(text_ + input.TextThisFrame());
    if (input.GetKeyDown(Key::Backspace) && !text_.empty())
        SetText(std::string(base::DropLastCodePoint(text_)));
    if (input.GetKeyDown(Key::Return)) EndEdit();
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->SetText(text_);
    if (Text* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
