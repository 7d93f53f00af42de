// The match HUD's bars and buttons. The local fighter's controllers push their values here;
// nothing here reads the fighter.
#pragma once

#include <string>
#include <vector>

#include "client/arena/hud_bar.h"
#include "client/records/match_rules.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Button;
class UiImage;
}  // namespace engine
class HealthInventoryItem;

enum class ButtonState { Disabled, Enabled };

// The consumable-item pair: a button that uses the item shown and one that cycles the items.
struct GenericSwitchData {
    engine::Handle<engine::UiImage> execute_button_image;
    engine::Handle<engine::Button> execute_button;
    engine::Handle<engine::Button> switch_button;
    std::string defaultIcon;  // shown while there is no item
    bool Initialized = false;
};

class MatchConfigurationUI : public engine::Component {
public:
    // Energy and soul points run up to this; life is already a fraction.
    static constexpr float kFullCharge = 10;

    void SetHeath(float life);
    void SetEnergy(float energy);
    void SetSoulPoints(float soulPoints);
    void ResetHUD();

    void OverrideTechniqueButton(const std::string& picture);
    // The first listed picture of that offer (none when none is listed); only an offer to go
    // up or down can be pressed.
    void ConfigureTransformationButton(Alternative offer);

    void InitBean(const HealthInventoryItem& item, int count);
    void ResetBean();
    // An empty name shows `defaultIcon`.
    void UpdateBeanIcon(const std::string& picture);
    void EnableBeanSwitchButton(ButtonState state);
    void EnableBeanExecuteButton(ButtonState state);

    HUDBar userHealth;
    HUDBar userCharge;
    HUDBar userSoulPoint;
    std::vector<SpriteAlternative> spriteAlternative;
    engine::Handle<engine::UiImage> image_transformatioButton;
    engine::Handle<engine::Button> transformationButton;
    engine::Handle<engine::UiImage> image_techniqueButton;
    GenericSwitchData beanSwitchData;

private:
    // The image shows the named sprite; it is hidden while there is none.
    void ShowPicture(const engine::Handle<engine::UiImage>& image, const std::string& name);
};
