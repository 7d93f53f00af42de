#include "engine/input_field.h"

#include "engine/clipboard.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/world.h"

namespace engine {

size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::string Utf8Prefix(std::string_view text, size_t characters) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (n == characters) return std::string(text.substr(0, i));
            ++n;
        }
    }
    return std::string(text);
}

std::string Utf8DropLast(std::string_view text) {
    if (text.empty()) return {};
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut));
}

namespace {

// A pasted text without its line breaks and other control characters.
std::string OneLine(std::string text) {
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return text;
}

}  // namespace

void InputField::SetText(std::string text) {
    if (characterLimit > 0) text = Utf8Prefix(text, static_cast<size_t>(characterLimit));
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
        if (input.GetKeyDown(Key::Backspace) && !text_.empty()) SetText(Utf8DropLast(text_));
    }
    bool sameFrame = GetWorld().Time().FrameCount() == focusFrame_;
    if ((input.GetKeyDown(Key::Return) && !sameFrame) || input.GetKeyDown(Key::Escape)) EndEdit();
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->SetText(text_);
    if (Text* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
