/*
 * Passes fighter state on to the widgets of the arena screen. Apart from the name label, the
 * widgets are looked up through the arena hub on each call, and a missing hub or widget turns the
 * call into a no-op, so callers need no check of their own. A new local fighter resets the bars
 * and refreshes items and technique, and a new look redraws the portrait.
 */
#include "client/arena/hud.h"

#include "client/appearance/customize_character.h"
#include "client/arena/arena_components.h"
#include "client/arena/gameplay_hud.h"
#include "client/arena/hud_item.h"
#include "client/arena/match_configuration_ui.h"
#include "client/fighter/controller_technique.h"
#include "client/fighter/player_instance.h"
#include "engine/text.h"

namespace {

MatchConfigurationUI* Bars() {
    ArenaComponents* hub = ArenaComponents::instance.Get();
    return hub ? hub->MatchUI.Get() : nullptr;
}

}  // namespace

void HUD::UpdateCharacterName(const std::string& name, engine::Color color) {
    if (engine::Text* label = characterName.Get()) {
        label->SetText(name);
        label->color = color;
    }
}

void HUD::OnLocalFighterCreated(PlayerInstance& fighter) {
    // The reset goes first so that it cannot undo what the item and technique steps below put on
    // the screen.
    if (MatchConfigurationUI* bars = Bars()) bars->ResetHUD();
    ArenaComponents* hub = ArenaComponents::instance.Get();
    if (HUDItem* items = hub ? hub->hudItem.Get() : nullptr) items->UpdateHUDItem(fighter);
    // Until the first change of technique the button would show no technique at all.
    if (auto* techniques = dynamic_cast<ControllerTechnique*>(fighter.ControllerTechnique())) {
        techniques->Init();
    }
}

void HUD::SetEnergy(float value) {
    if (MatchConfigurationUI* bars = Bars()) bars->SetEnergy(value);
}

void HUD::SetSoulPoints(float value) {
    if (MatchConfigurationUI* bars = Bars()) bars->SetSoulPoints(value);
}

void HUD::SetHeath(float value) {
    if (MatchConfigurationUI* bars = Bars()) bars->SetHeath(value);
}

void HUD::ConfigureTransformationButton(Alternative offer) {
    if (MatchConfigurationUI* bars = Bars()) bars->ConfigureTransformationButton(offer);
}

void HUD::OverrideTechniqueButton(const std::string& icon) {
    if (MatchConfigurationUI* bars = Bars()) bars->OverrideTechniqueButton(icon);
}

void HUD::ShowLook(const CustomizeCharacter& rig, int, Race, Transformation) {
    ArenaComponents* hub = ArenaComponents::instance.Get();
    ::GameplayHUD* portrait = hub ? hub->GameplayHUD.Get() : nullptr;
    if (!portrait) return;
    portrait->Init(rig.BaseAttribute());
    portrait->Configure(rig.ElementData());
}
