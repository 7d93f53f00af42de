#include "client/ui/input_field_fix.h"

#include "engine/game_object.h"

engine::InputField* InputFieldFix::Field() {
    if (engine::InputField* f = field.Get()) return f;
    return GetGameObject().GetComponent<engine::InputField>();
}

void InputFieldFix::ResetInput() {
    lastText.clear();
    if (engine::InputField* f = Field()) f->SetText({});
}

void InputFieldFix::Update() {
    engine::InputField* f = Field();
    if (!f) return;
    if (f->GetText().empty() && engine::Utf8Length(lastText) > 1) {
        f->SetText(lastText);
        return;
    }
    lastText = f->GetText();
}
