/*
 * Runs a dialog that shows either a plain notice or a text input, with an optional item picture.
 * Configure and ConfigureInput store the callbacks, set the mode in onInput and lay the parts out;
 * Open and the Close that takes a callback play the window animation. Button clicks and field
 * events come back through the listeners added in Awake. In input mode the text's length decides
 * whether confirm can be pressed, and inputSent_ lets one setup send its text only once.
 */
#include "client/ui/notice_motor.h"

#include <algorithm>

#include "base/utf8.h"
#include "client/ui/slot.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/sprite_library.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace {

// Heights inside the background, in canvas units, from its top and its bottom edge.
constexpr float kTitleBand = 130;
// Gap below the buttons; Relayout also counts it into the description's side margins.
constexpr float kMargin = 40;
// Covers the 110-unit buttons plus the space above them.
constexpr float kButtonsBand = 160;
constexpr float kFieldBand = 130;
constexpr float kItemBand = 150;
// With buttons 440 wide, centres at -250 and 250 leave 60 units between them.
constexpr float kButtonGap = 250;  // each button's centre from the middle when both show

void SetUsable(const engine::Handle<engine::Button>& button, bool usable) {
    if (engine::Button* b = button.Get()) b->interactable = usable;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Places a box anchored to the bottom centre of its parent.
void PlaceAtBottom(engine::GameObject& object, float x, float bottom) {
    auto& r = engine::RectOf(object);
    r.anchorMin = r.anchorMax = {0.5f, 0};
    r.pivot = {0.5f, 0};
    r.anchoredPosition = {x, bottom};
}

}  // namespace

// Listeners are added once here and look up the current callbacks when they fire, so a new
// Configure need not touch them.
void NoticeMotor::Awake() {
    if (engine::Button* close = _ui.closeButton.Get()) {
        close->onClick.AddListener([this] { Close(); });
    }
    if (engine::Button* confirm = _ui.confirmButton.Get()) {
        confirm->onClick.AddListener([this] { Confirm(); });
    }
    if (engine::InputField* field = _ui.inputField.Get()) {
        field->onValueChanged.AddListener([this](const std::string&) { FinishInput(); });
        field->onEndEdit.AddListener([this](const std::string&) { OnEndEdit(); });
    }
}

void NoticeMotor::ConfigureTittle(std::string arg) {
    if (engine::Text* title = _ui.tittleText.Get()) title->SetText(std::move(arg));
}

void NoticeMotor::Configure(std::string description, std::function<void()> close,
                            std::function<void()> confirm) {
    // Leaves input mode first, so later field events are ignored by FinishInput.
    onInput = false;
    inputSent_ = false;
    onClose = std::move(close);
    onConfirm = std::move(confirm);
    // A button without a callback is unusable, and Relayout hides it as well.
    SetButtonsUsable(static_cast<bool>(onClose), static_cast<bool>(onConfirm));
    // An item from the previous notice must not linger; a caller wanting one configures the slot
    // after this call.
    if (_ui.slotInitialized) Configure(nullptr);
    if (_ui.inputInitialized) {
        if (engine::InputField* field = _ui.inputField.Get()) {
            field->GetGameObject().SetActive(false);
        }
        // Cleared before the final Relayout, which would otherwise still reserve 130 units for the
        // hidden field.
        _ui.inputInitialized = false;
        Place(_ui.noticeRect);
    }
    if (engine::Text* text = _ui.descriptionText.Get()) text->SetText(std::move(description));
    ConfigureButtonTexts(texts.Get(GetWorld(), "closeButton"),
                         texts.Get(GetWorld(), "confirmButton"));
    Relayout();
}

void NoticeMotor::ConfigureInput(std::string description, CustomInputSettings settings,
                                 std::function<void()> close,
                                 std::function<void(const std::string&)> finish) {
    // Limits and mode are set before the field is emptied, because a change of text can run
    // FinishInput, which reads both.
    inputSettings = settings;
    onClose = std::move(close);
    // The confirm button stays visible without this callback, since Relayout also shows it for
    // onInput.
    onConfirm = nullptr;
    onFinishInput = std::move(finish);
    onInput = true;
    inputSent_ = false;
    engine::InputField* field = _ui.inputField.Get();
    if (field) {
        field->characterLimit = inputSettings.maxLetters;
        // Undoes the lock that Confirm put on the field when an earlier text was sent.
        field->readOnly = false;
        field->SetText({});
    }
    // Confirm starts unusable, whatever emptying the field did to it; FinishInput enables it once
    // a changed text fits.
    SetButtonsUsable(static_cast<bool>(onClose), false);
    if (_ui.slotInitialized) Configure(nullptr);
    if (field) {
        field->GetGameObject().SetActive(true);
        // Set only when there is a field, so the layout does not reserve a band for nothing.
        _ui.inputInitialized = true;
    }
    Place(_ui.inputRect);
    if (engine::Text* text = _ui.descriptionText.Get()) text->SetText(std::move(description));
    ConfigureButtonTexts(texts.Get(GetWorld(), "closeButton"),
                         texts.Get(GetWorld(), "confirmButton"));
    Relayout();
}

// Shows the given slot's picture and description, or hides the item area on null. Only the strings
// and sprite are taken from the slot; the pointer is not kept.
void NoticeMotor::Configure(const ISlot* data) {
    engine::GameObject* area = _ui.iconObject.Get();
    _ui.slotInitialized = data != nullptr;
    SetShown(area, _ui.slotInitialized);
    if (data) {
        if (engine::UiImage* icon = _ui.iconImage.Get()) {
            icon->sprite = data->Icon().empty()
                               ? nullptr
                               : engine::SpriteLibrary::Of(GetWorld()).Find(data->Icon());
            // Without a sprite the image is switched off, while the caption still shows.
            icon->SetEnabled(icon->sprite != nullptr);
        }
        if (engine::Text* caption = _ui.iconText.Get()) caption->SetText(data->Description());
    }
    Relayout();
}

void NoticeMotor::ConfigureButtonTexts(std::string close, std::string confirm) {
    // Searches inactive children too, since a button may be hidden when its caption is set.
    auto caption = [](const engine::Handle<engine::Button>& button, std::string text) {
        if (engine::Button* b = button.Get()) {
            if (auto* label = b->GetGameObject().GetComponentInChildren<engine::Text>(
                    engine::IncludeInactive::Yes)) {
                label->SetText(std::move(text));
            }
        }
    };
    caption(_ui.closeButton, std::move(close));
    caption(_ui.confirmButton, std::move(confirm));
}

// Without a window animation nothing opens and onOpened is not called from here.
void NoticeMotor::Open(std::function<void()> onOpened) {
    if (WindowAnimation* window = _windowAnimation.Get()) {
        window->ExternalOpen(windowParam, std::move(onOpened));
    }
}

// This overload plays the closing animation. The one without arguments only runs the onClose
// callback, which decides whether the window really closes.
void NoticeMotor::Close(std::function<void()> onClosed) {
    if (WindowAnimation* window = _windowAnimation.Get()) {
        window->ExternalClose(windowParam, std::move(onClosed));
    }
}

// Handles both modes: a notice just runs onConfirm, while an input checks, locks and sends its
// text.
void NoticeMotor::Confirm() {
    if (!onInput) {
        if (onConfirm) onConfirm();
        return;
    }
    // Return in the field and a click in the same frame must not send the text twice.
    if (inputSent_ || !TextFits()) return;
    // Set before EndEdit: ending the edit can run OnEndEdit, which calls Confirm again if Return
    // went down this frame.
    inputSent_ = true;
    engine::InputField* field = _ui.inputField.Get();
    if (field) {
        field->readOnly = true;
        field->EndEdit();
    }
    // Both buttons stay unusable after sending until EnableButtons or a new setup turns them on.
    SetButtonsUsable(false, false);
    if (onFinishInput) onFinishInput(field ? field->GetText() : std::string());
}

void NoticeMotor::Close() {
    if (onClose) onClose();
}

void NoticeMotor::FinishInput() {
    // A text already sent must not re-enable the confirm button.
    if (!onInput || inputSent_) return;
    SetUsable(_ui.confirmButton, TextFits());
}

// Changes only whether the buttons can be pressed; HideButtons decides whether they are seen.
void NoticeMotor::EnableButtons(bool arg) {
    SetButtonsUsable(arg, arg);
}

void NoticeMotor::HideButtons(ButtonsShown shown) {
    // Neither Configure nor ConfigureInput resets this, so the choice lasts until the next
    // HideButtons call.
    buttonsShown_ = shown;
    Relayout();
}

void NoticeMotor::SetButtonsUsable(bool close, bool confirm) {
    SetUsable(_ui.closeButton, close);
    SetUsable(_ui.confirmButton, confirm);
}

// Counts code points, not bytes: with limits 3 to 12, "ção" is 3 letters in 5 bytes and fits. Both
// limits are inclusive, negative ones count as 0, and a missing field never fits.
bool NoticeMotor::TextFits() const {
    const engine::InputField* field = _ui.inputField.Get();
    if (!field) return false;
    size_t letters = base::CountCodePoints(field->GetText());
    return letters >= static_cast<size_t>(std::max(0, inputSettings.minLetters)) &&
           letters <= static_cast<size_t>(std::max(0, inputSettings.maxLetters));
}

void NoticeMotor::OnEndEdit() {
    // Return ends the edit and confirms a text that fits, as a form would.
    const engine::Button* confirm = _ui.confirmButton.Get();
    // An edit that ends without Return going down in this frame sends nothing. The interactable
    // test also keeps a plain notice without onConfirm quiet.
    if (GetWorld().GetInput().GetKeyDown(engine::Key::Return) && confirm && confirm->interactable) {
        Confirm();
    }
}

// Gives the background and the transition panel the same rectangle, so the animation matches the
// size the dialog will have.
void NoticeMotor::Place(const CustomRectData& rect) {
    auto place = [&rect](engine::GameObject& object) {
        auto& r = engine::RectOf(object);
        r.anchoredPosition = rect.pos;
        r.sizeDelta = rect.sizeDelta;
    };
    if (engine::UiImage* background = _ui.backgroundImage.Get()) place(background->GetGameObject());
    // The opening transition plays over the dialog's current placement.
    WindowAnimation* window = _windowAnimation.Get();
    WindowAnimationMotor* motor = window ? window->_motor.Get() : nullptr;
    // Any missing link in this chain skips only the transition panel; the background has been
    // placed already.
    if (engine::UiTween* tween = motor ? motor->mainTween.Get() : nullptr) {
        place(tween->GetGameObject());
    }
}

// Stacks the parts upwards from the bottom edge (buttons, then field, then item) and gives the
// description what is left below the title. Must run after any change to the callbacks, the mode,
// the buttons shown or the two initialized flags.
void NoticeMotor::Relayout() {
    engine::Button* close = _ui.closeButton.Get();
    engine::Button* confirm = _ui.confirmButton.Get();
    bool buttons = buttonsShown_ == ButtonsShown::Shown;
    bool showClose = buttons && onClose;
    bool showConfirm = buttons && (onInput || onConfirm);
    if (close) {
        close->GetGameObject().SetActive(showClose);
        // A button shown alone is centred; with both, close goes left and confirm right.
        PlaceAtBottom(close->GetGameObject(), showConfirm ? -kButtonGap : 0, kMargin);
    }
    if (confirm) {
        confirm->GetGameObject().SetActive(showConfirm);
        PlaceAtBottom(confirm->GetGameObject(), showClose ? kButtonGap : 0, kMargin);
    }
    // Height used so far: 40 + 160 = 200 with a button, 40 without; the field adds 130 and the
    // item 150.
    float bottom = kMargin + (showClose || showConfirm ? kButtonsBand : 0);
    if (_ui.inputInitialized) {
        if (engine::InputField* field = _ui.inputField.Get()) {
            PlaceAtBottom(field->GetGameObject(), 0, bottom);
        }
        bottom += kFieldBand;
    }
    if (_ui.slotInitialized) {
        if (engine::GameObject* area = _ui.iconObject.Get()) PlaceAtBottom(*area, 0, bottom);
        bottom += kItemBand;
    }
    if (engine::Text* description = _ui.descriptionText.Get()) {
        auto& r = engine::RectOf(description->GetGameObject());
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 0.5f};
        // The size is relative to the background. A 1100 by 560 notice with buttons has bottom
        // 200, so the text gets 1100 - 120 = 980 by 560 - 330 = 230.
        r.sizeDelta = {-2 * kMargin - 40, -(kTitleBand + bottom)};
        // Shifts the centre by half the difference between the bands: (200 - 130) / 2 = 35 units
        // up in that example.
        r.anchoredPosition = {0, (bottom - kTitleBand) / 2};
    }
}
