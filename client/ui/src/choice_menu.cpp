/*
 * Adds a title, a feedback line and apply and close actions to the paged list of ChoiceMotor.
 * Configure takes the actions from the menu data, and the buttons run whichever action is stored
 * at the time of the press. Opening and closing the window is separate and goes through the shared
 * window animation.
 */
#include "client/ui/choice_menu.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"

void ChoiceMenu::Awake() {
    // The base call attaches the slot and page buttons; without it they would not respond.
    ChoiceMotor::Awake();
    if (engine::Button* apply = _ui.applyButton.Get()) {
        apply->onClick.AddListener([this] { Apply(); });
    }
    if (engine::Button* close = _ui.closeButton.Get()) {
        close->onClick.AddListener([this] { Close(); });
    }
}

void ChoiceMenu::Configure(const IChoiceMenuData& menuData) {
    onApply = menuData.OnApply();
    onClose = menuData.OnClose();
    EnableApplyButton(static_cast<bool>(onApply));
    EnableCloseButton(static_cast<bool>(onClose));
}

// Replaces the action alone: a button that Configure disabled stays so until
// EnableApplyButton(true).
void ChoiceMenu::OverrideApplyEvent(std::function<void()> apply) {
    onApply = std::move(apply);
}

void ChoiceMenu::ConfigureTittle(std::string title) {
    if (engine::Text* t = _ui.tittle_text.Get()) t->SetText(std::move(title));
}

void ChoiceMenu::EnableApplyButton(bool arg) {
    if (engine::Button* apply = _ui.applyButton.Get()) apply->interactable = arg;
}

void ChoiceMenu::EnableCloseButton(bool arg) {
    if (engine::Button* close = _ui.closeButton.Get()) close->interactable = arg;
}

void ChoiceMenu::Open(std::function<void()> onOpened) {
    if (WindowAnimation* window = _animation.Get()) {
        window->ExternalOpen(windowParam, std::move(onOpened));
    }
}

void ChoiceMenu::Close(std::function<void()> onClosed) {
    if (WindowAnimation* window = _animation.Get()) {
        window->ExternalClose(windowParam, std::move(onClosed));
    }
}

void ChoiceMenu::Apply() {
    if (onApply) onApply();
}

// Runs the stored close action and does not move the window; the overload taking a callback does
// that.
void ChoiceMenu::Close() {
    if (onClose) onClose();
}

void ChoiceMenu::Feedback(std::string message) {
    if (engine::Text* t = _ui.feedback_text.Get()) t->SetText(std::move(message));
}
