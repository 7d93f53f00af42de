// The match HUD as the fighter sees it: the player's name, and the one object a local fighter
// pushes its bars, buttons and look to, which hands them on to the HUD's parts on the arena's
// hub (MatchConfigurationUI, GameplayHUD, HUDItem).
#pragma once

#include <string>

#include "client/fighter/arena_link.h"
#include "client/fighter/controller_technique.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine
class PlayerInstance;

class HUD : public engine::Component, public IMatchHud, public ITechniqueButton {
public:
    void UpdateCharacterName(const std::string& name, engine::Color color);

    // The local fighter has just been created: full bars, its beans and its technique.
    void OnLocalFighterCreated(PlayerInstance& fighter);

    void SetEnergy(float value) override;
    void SetSoulPoints(float value) override;
    void SetHeath(float value) override;
    void ConfigureTransformationButton(Alternative offer) override;
    void ShowLook(const CustomizeCharacter& rig, int level, Race race,
                  Transformation line) override;
    void OverrideTechniqueButton(const std::string& icon) override;

    engine::Handle<engine::Text> characterName;
    engine::Handle<engine::UiImage> characterFace;
};
