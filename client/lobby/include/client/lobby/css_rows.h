// The reusable rows of the form window: a text field, a switch and a number with up and down
// buttons. A row is `Enabled` while it belongs to a form; a disabled row is hidden and waits to
// be taken by the next form that needs one of its kind.
#pragma once

#include <functional>
#include <string>

#include "client/ui/input_settings.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Button;
class InputField;
class Text;
class Toggle;
}  // namespace engine

class ICSSProperty {
public:
    virtual ~ICSSProperty() = default;
    virtual void Disable() = 0;
    virtual void Clear() = 0;
};

class CSSData : public engine::Component {
public:
    bool Enabled = false;
};

enum class NumberStep { Down, Up };

class CSSInput : public CSSData, public ICSSProperty {
public:
    std::function<void(const std::string&)> callback;
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<engine::InputField> inputObject;
    InputSettings inputSettings;

    // The label shows the settings' name; the field starts empty and takes at most
    // `maxLetters`. Every change of the text goes to the action, so what depends on it (the
    // apply button) follows at once.
    void Configure(std::function<void(const std::string&)> action, const InputSettings& settings);
    void Disable() override;
    void Clear() override;

protected:
    void Awake() override;
};

class CSSToggle : public CSSData, public ICSSProperty {
public:
    engine::Handle<engine::Text> tittle_text;
    engine::Handle<engine::Toggle> toggle;
    bool defaultValue = false;
    std::function<void(bool)> callback;

    void Configure(std::function<void(bool)> action, const std::string& title, bool value);
    void Disable() override;
    void Clear() override;

protected:
    void Awake() override;
};

class CSSNumerical : public CSSData, public ICSSProperty {
public:
    using Step = std::function<void(NumberStep, int& cell)>;

    engine::Handle<engine::Text> tittle_text;
    engine::Handle<engine::Text> numerical_text;
    engine::Handle<engine::Button> upButton;
    engine::Handle<engine::Button> downButton;
    // The action changes the cell; the row then shows it.
    Step callback;
    int internalValue = 0;
    int defaultValue = 0;

    void Configure(Step action, const std::string& title, int value);
    void UpdateNumerical(int number);
    void Disable() override;
    // Shows the default; the cell keeps its value.
    void Clear() override;

protected:
    void Awake() override;

private:
    void OnStep(NumberStep step);
};
