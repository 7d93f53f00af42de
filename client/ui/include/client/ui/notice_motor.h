// The game's one modal dialog. In message mode it shows a title, a description and up to two
// buttons, close and confirm, each calling the caller's action; in text-entry mode a text
// field with length limits is added and confirm hands the typed text over, once. An item
// (icon and caption) can be shown with either. A button never closes the dialog itself: the
// caller's action does, with Close given what to do next, or configures it anew.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/records/item_object.h"
#include "client/ui/input_settings.h"
#include "client/ui/text_table.h"
#include "client/ui/window_animation.h"
#include "client/ui/window_param.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

class ISlot;

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
class UiImage;
}  // namespace engine

enum class ButtonsShown { Hidden, Shown };

class NoticeMotor : public engine::Component {
public:
    struct UI {
        engine::Handle<engine::Text> tittleText;
        engine::Handle<engine::Text> descriptionText;
        engine::Handle<engine::GameObject> iconObject;
        engine::Handle<engine::UiImage> backgroundImage;
        engine::Handle<engine::UiImage> iconImage;
        engine::Handle<engine::Text> iconText;
        engine::Handle<engine::Button> closeButton;
        engine::Handle<engine::Button> confirmButton;
        engine::Handle<engine::InputField> inputField;
        CustomRectData noticeRect;  // background placements in canvas units
        CustomRectData inputRect;
        bool slotInitialized = false;
        bool inputInitialized = false;
    };

    UI _ui;
    engine::Handle<WindowAnimation> _windowAnimation;
    std::shared_ptr<WindowParam> windowParam = std::make_shared<WindowParam>();
    CustomInputSettings inputSettings;
    std::function<void()> onConfirm;
    std::function<void()> onClose;
    std::function<void(const std::string&)> onFinishInput;
    bool onInput = false;
    // The usual button captions ("closeButton", "confirmButton").
    TextTable texts;

    void ConfigureTittle(std::string arg);
    // Message mode: a button is usable (and shown) only when it has an action.
    void Configure(std::string description, std::function<void()> onClose,
                   std::function<void()> onConfirm);
    // Text-entry mode: the field starts empty and takes at most `maxLetters`; confirm is
    // usable only while the text holds `minLetters` to `maxLetters` characters.
    void ConfigureInput(std::string description, CustomInputSettings settings,
                        std::function<void()> onClose,
                        std::function<void(const std::string&)> onFinishInput);
    // The item area shows the entry's icon and description; none hides it.
    void Configure(const ISlot* data);
    // Captions for this configuration only: the next Configure or ConfigureInput puts the
    // usual ones back.
    void ConfigureButtonTexts(std::string close, std::string confirm);

    void Open(std::function<void()> onOpened = {});
    void Close(std::function<void()> onClosed);

    // The buttons' handlers. In text-entry mode confirm makes the field read-only and both
    // buttons unusable before handing the text over, so it is sent once; a caller that
    // wants another attempt configures the dialog again.
    void Confirm();
    void Close();
    // The field's change handler: confirm follows the length limits.
    void FinishInput();
    void EnableButtons(bool arg);
    void HideButtons(ButtonsShown shown);

protected:
    void Awake() override;

private:
    void SetButtonsUsable(bool close, bool confirm);
    void Relayout();
    void Place(const CustomRectData& rect);
    bool TextFits() const;
    void OnEndEdit();

    ButtonsShown buttonsShown_ = ButtonsShown::Shown;
    bool inputSent_ = false;
};
