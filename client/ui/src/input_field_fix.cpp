#include "client/ui/input_field_fix.h"

#include "set_or_own.h"

void InputFieldFix::ResetInput() {
    lastText.clear();
    if (engine::InputField* f = SetOrOwn(field, *this)) f->SetText({});
}

void InputFieldFix::Update() {
    engine::InputField* f = SetOrOwn(field, *this);
    if (!f) return;
    if (f->GetText().empty() && engine::Utf8Length(lastText) > 1) {
        f->SetText(lastText);
        return;
    }
    lastText = f->GetText();
}
