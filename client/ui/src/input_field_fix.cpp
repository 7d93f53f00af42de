/*
 * Remembers the field's text every frame and puts it back when the field turns up empty after
 * holding more than one code point; ResetInput forgets the memory first, so its own clearing
 * stands.
 */
#include "client/ui/input_field_fix.h"

#include "base/utf8.h"
#include "set_or_own.h"

void InputFieldFix::ResetInput() {
    lastText.clear();
    if (engine::InputField* f = SetOrOwn(field, *this)) f->SetText({});
}

void InputFieldFix::Update() {
    engine::InputField* f = SetOrOwn(field, *this);
    if (!f) return;
    if (f->GetText().empty() && base::CountCodePoints(lastText) > 1) {
        f->SetText(lastText);
        return;
    }
    lastText = f->GetText();
}
