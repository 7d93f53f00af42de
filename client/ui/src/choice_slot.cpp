/*
 * Draws one entry of a choice list as an icon, a description and a background, and tracks in
 * initialized whether the slot is filled. The motor sets the content first and then calls Enable,
 * or calls Disable for a slot with no entry.
 */
#include "client/ui/choice_slot.h"

#include "client/ui/slot.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/sprite_library.h"
#include "engine/text.h"
#include "engine/ui_image.h"

void ChoiceSlot::Init(const ISlot& data) {
    UpdateIcon(data.Icon().empty() ? nullptr
                                   : engine::SpriteLibrary::Of(GetWorld()).Find(data.Icon()));
    UpdateDescription(data.Description());
}

void ChoiceSlot::UpdateIcon(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::UiImage* image = icon.Get()) {
        // Tested before the move below, which leaves sprite null.
        image->SetEnabled(sprite != nullptr);
        image->sprite = std::move(sprite);
    }
}

void ChoiceSlot::UpdateDescription(std::string text) {
    if (engine::Text* label = description.Get()) label->SetText(std::move(text));
}

void ChoiceSlot::Enable(std::shared_ptr<engine::Sprite> backgroundSprite) {
    // A slot that is already filled returns here, so a redraw keeps its background and does not
    // re-enable a button that Enable(false) turned off.
    if (initialized) return;
    SetIconAlpha(1);
    SetBackground(std::move(backgroundSprite));
    if (engine::Button* b = button.Get()) b->interactable = true;
    initialized = true;
}

void ChoiceSlot::Disable(std::shared_ptr<engine::Sprite> backgroundSprite) {
    SetIconAlpha(0);
    SetBackground(std::move(backgroundSprite));
    if (engine::Button* b = button.Get()) b->interactable = false;
    UpdateDescription({});
    initialized = false;
}

void ChoiceSlot::Enable(bool arg) {
    // An empty slot stays unpressable even when the whole list is enabled.
    if (engine::Button* b = button.Get()) b->interactable = arg && initialized;
}

void ChoiceSlot::SetBackground(std::shared_ptr<engine::Sprite> sprite) {
    if (ignoreBackground) return;
    if (engine::UiImage* image = background.Get()) image->sprite = std::move(sprite);
}

void ChoiceSlot::SetIconAlpha(float alpha) {
    if (engine::UiImage* image = icon.Get()) image->color = {1, 1, 1, alpha};
}
