#include "engine/input_field.h"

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

void InputField::Update() {
    ShowText();
    if (!focused_) return;
    const Input& input = GetWorld().GetInput();
    if (!input.TextThisFrame().empty()) SetText(text_ + input.TextThisFrame());
    if (input.GetKeyDown(Key::Backspace) && !text_.empty()) SetText(Utf8DropLast(text_));
    if (input.GetKeyDown(Key::Return)) EndEdit();
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->SetText(text_);
    if (Text* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
