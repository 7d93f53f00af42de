/*
 * Turns values and states handed in by other code into what the match HUD shows: three bars, plus
 * the pictures and usability of the technique, transformation and bean buttons. Pictures go
 * through ShowPicture while usability is set on the button itself, so the two can differ. The bean
 * calls pair up: InitBean marks the slot as filled, and ResetBean acts only when that mark is set.
 */
#include "client/arena/match_configuration_ui.h"

#include <algorithm>

#include "client/records/inventory_item.h"
#include "engine/button.h"
#include "engine/sprite_library.h"
#include "engine/ui_image.h"
#include "engine/world.h"

void MatchConfigurationUI::SetHeath(float life) {
    userHealth.SetValue(life);
}

void MatchConfigurationUI::SetEnergy(float energy) {
    // The bar takes a share of kFullCharge: an energy equal to kFullCharge sends 1, half of it
    // sends 0.5.
    userCharge.SetValue(energy / kFullCharge);
}

void MatchConfigurationUI::SetSoulPoints(float soulPoints) {
    userSoulPoint.SetValue(soulPoints / kFullCharge);
}

void MatchConfigurationUI::ResetHUD() {
    userHealth.Reset();
    userCharge.Reset();
    userSoulPoint.Reset();
}

void MatchConfigurationUI::OverrideTechniqueButton(const std::string& picture) {
    ShowPicture(image_techniqueButton, picture);
}

void MatchConfigurationUI::ConfigureTransformationButton(Alternative offer) {
    // An alternative with no entry yields an empty name, which hides the picture, but the button
    // stays usable for anything except Default.
    auto listed =
        std::find_if(spriteAlternative.begin(), spriteAlternative.end(),
                     [offer](const SpriteAlternative& s) { return s.alternative == offer; });
    ShowPicture(image_transformatioButton, listed != spriteAlternative.end() ? listed->icon : "");
    if (engine::Button* button = transformationButton.Get()) {
        button->interactable = offer != Alternative::Default;
    }
}

void MatchConfigurationUI::InitBean(const HealthInventoryItem& item, int count) {
    UpdateBeanIcon(item.gameplayIcon);
    EnableBeanExecuteButton(ButtonState::Enabled);
    beanSwitchData.Initialized = true;
    if (count > 1) EnableBeanSwitchButton(ButtonState::Enabled);
}

void MatchConfigurationUI::ResetBean() {
    // Makes a repeated reset, or one before InitBean, leave the icon and buttons untouched.
    if (!beanSwitchData.Initialized) return;
    UpdateBeanIcon("");
    EnableBeanExecuteButton(ButtonState::Disabled);
    EnableBeanSwitchButton(ButtonState::Disabled);
    beanSwitchData.Initialized = false;
}

void MatchConfigurationUI::UpdateBeanIcon(const std::string& picture) {
    // An empty name stands for an empty slot and falls back to the default icon; if that is empty
    // too, ShowPicture hides the image.
    ShowPicture(beanSwitchData.execute_button_image,
                picture.empty() ? beanSwitchData.defaultIcon : picture);
}

void MatchConfigurationUI::EnableBeanSwitchButton(ButtonState state) {
    if (engine::Button* button = beanSwitchData.switch_button.Get()) {
        button->interactable = state == ButtonState::Enabled;
    }
}

void MatchConfigurationUI::EnableBeanExecuteButton(ButtonState state) {
    if (engine::Button* button = beanSwitchData.execute_button.Get()) {
        button->interactable = state == ButtonState::Enabled;
    }
}

void MatchConfigurationUI::ShowPicture(const engine::Handle<engine::UiImage>& image,
                                       const std::string& name) {
    engine::UiImage* target = image.Get();
    if (!target) return;
    target->sprite = name.empty() ? nullptr : engine::SpriteLibrary::Of(GetWorld()).Find(name);
    // Without a sprite the image would draw a plain block of its colour.
    target->SetEnabled(target->sprite != nullptr);
}
