/*
 * Implements the three kinds of form row: text field, toggle and stepped number. Awake subscribes
 * once to the engine control, and the listener passes events to whatever callback the latest
 * Configure stored. Enabled is both the gate on those events and the sign to CSSMotor that the row
 * is in use. Disable hides the row and frees it for reuse, so Configure has to set again whatever
 * the previous form left behind.
 */
#include "client/lobby/css_rows.h"

#include <spdlog/spdlog.h>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/text.h"
#include "engine/toggle.h"

namespace {

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->SetText(std::move(text));
}

}  // namespace

void CSSInput::Awake() {
    if (engine::InputField* field = inputObject.Get()) {
        field->onValueChanged.AddListener([this](const std::string& text) {
            if (!Enabled) return;
            if (callback) {
                callback(text);
            } else {
                spdlog::warn("Is null");
            }
        });
    }
}

void CSSInput::Configure(std::function<void(const std::string&)> action,
                         const InputSettings& settings) {
    callback = std::move(action);
    inputSettings = settings;
    // Set before the field is emptied below, so a change event raised by that reaches the new
    // action instead of being ignored.
    Enabled = true;
    GetGameObject().SetActive(true);
    SetText(descriptionText, settings.name);
    // A reused row starts empty, as the record it feeds does.
    if (engine::InputField* field = inputObject.Get()) {
        field->characterLimit = settings.maxLetters;
        field->SetText({});
    }
}

void CSSInput::Disable() {
    Enabled = false;
    GetGameObject().SetActive(false);
}

void CSSInput::Clear() {
    if (engine::InputField* field = inputObject.Get()) field->SetText({});
}

void CSSToggle::Awake() {
    if (engine::Toggle* t = toggle.Get()) {
        t->onValueChanged.AddListener([this](bool on) {
            if (Enabled && callback) callback(on);
        });
    }
}

void CSSToggle::Configure(std::function<void(bool)> action, const std::string& title, bool value) {
    SetText(tittle_text, title);
    defaultValue = value;
    // The callback of an earlier use may still be stored here, so the starting value is set
    // without notifying.
    if (engine::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(value);
    callback = std::move(action);
    Enabled = true;
    GetGameObject().SetActive(true);
}

void CSSToggle::Disable() {
    SetText(tittle_text, {});
    Enabled = false;
    GetGameObject().SetActive(false);
    if (engine::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(defaultValue);
    callback = nullptr;
}

void CSSToggle::Clear() {
    // Unlike Configure and Disable, this uses the plain setter, so the return to the default can
    // reach the action.
    if (engine::Toggle* t = toggle.Get()) t->SetIsOn(defaultValue);
}

void CSSNumerical::Awake() {
    if (engine::Button* up = upButton.Get()) {
        up->onClick.AddListener([this] { OnStep(NumberStep::Up); });
    }
    if (engine::Button* down = downButton.Get()) {
        down->onClick.AddListener([this] { OnStep(NumberStep::Down); });
    }
}

void CSSNumerical::Configure(Step action, const std::string& title, int value) {
    SetText(tittle_text, title);
    callback = std::move(action);
    defaultValue = value;
    internalValue = value;
    UpdateNumerical(value);
    Enabled = true;
    GetGameObject().SetActive(true);
}

void CSSNumerical::UpdateNumerical(int number) {
    SetText(numerical_text, std::to_string(number));
}

void CSSNumerical::Disable() {
    SetText(tittle_text, {});
    Enabled = false;
    GetGameObject().SetActive(false);
    callback = nullptr;
}

void CSSNumerical::Clear() {
    UpdateNumerical(defaultValue);
}

void CSSNumerical::OnStep(NumberStep step) {
    if (!Enabled || !callback) return;
    // The row does no arithmetic or range check of its own: the action gets the step and
    // internalValue, and the label is redrawn from internalValue afterwards.
    callback(step, internalValue);
    UpdateNumerical(internalValue);
}
