#include "engine/input_field.h"

#include "base/utf8.h"
#include "engine/clipboard.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/world.h"

namespace engine {

namespace {

// A pasted text without its line breaks and other control characters.
std::string OneLine(std::string text) {
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return text;
}

}  // namespace

void InputField::SetText(std::string text) {
    if (characterLimit > 0) {
        text.resize(base::TruncateToCodePoints(text, static_cast<size_t>(characterLimit)).size());
    }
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

void InputField::OnSubmit() {
    if (focused_) {
        EndEdit();
        return;
    }
    Focus();
    focusFrame_ = GetWorld().Time().FrameCount();
}

void InputField::Update() {
    ShowText();
    if (!focused_) return;
    const Input& input = GetWorld().GetInput();
    bool control = input.GetKey(Key::LeftControl) || input.GetKey(Key::RightControl);
    if (control && input.GetKeyDown(Key::C)) SetClipboardText(text_);
    if (!readOnly) {
        if (control && input.GetKeyDown(Key::V)) SetText(text_ + OneLine(GetClipboardText()));
        if (!input.TextThisFrame().empty()) SetText(text_ + input.TextThisFrame());
        if (input.GetKeyDown(Key::Backspace) && !text_.empty()) {
            SetText(std::string(base::DropLastCodePoint(text_)));
        }
    }
    bool sameFrame = GetWorld().Time().FrameCount() == focusFrame_;
    if ((input.GetKeyDown(Key::Return) && !sameFrame) || input.GetKeyDown(Key::Escape)) EndEdit();
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->SetText(text_);
    if (Text* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
