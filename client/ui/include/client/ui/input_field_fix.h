// Puts back a text field's text when the touch keyboard empties it by mistake.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/input_field.h"

class InputFieldFix : public engine::Component {
public:
    engine::Handle<engine::InputField> field;  // the one on this object when unset
    std::string lastText;

    void ResetInput();

protected:
    void Update() override;
};
