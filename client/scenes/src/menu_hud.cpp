/*
 * Fills the menu header with level, progress, badge, name and balances. Init reads the player name
 * and registers static refresh hooks, through which rewards update the header; OnDestroy removes
 * them.
 */
#include "client/scenes/menu_hud.h"

#include <string>

#include "client/economy/currency_hud.h"
#include "client/frame/static_components.h"
#include "client/progression/experience_manager.h"
#include "client/progression/reward.h"
#include "client/records/item_info.h"
#include "client/ui/slider_component.h"
#include "engine/sprite_library.h"
#include "engine/text.h"
#include "engine/ui_image.h"

void MenuHUD::Init() {
    userName = playerName ? playerName() : std::string();
    UpdateExperience();
    if (CurrencyHUD* hud = currency.Get()) hud->UpdateGUI();
    // Rewards paid while the menu shows refresh its header.
    RewardRefresh::experience = [self = engine::HandleOf(*this)] {
        if (self) self->UpdateExperience();
    };
    RewardRefresh::balances = [hud = currency] {
        if (hud) hud->UpdateGUI();
    };
}

void MenuHUD::UpdateExperience() {
    StaticComponents* hub = StaticComponents::instance.Get();
    ExperienceManager* experience = hub ? hub->Experience.Get() : nullptr;
    if (!experience) return;
    int level = experience->Level();
    if (engine::Text* label = _ui.userLevel_text.Get()) {
        label->SetText(levelPrefix + std::to_string(level));
    }
    if (SliderComponent* bar = _ui.experienceBar.Get()) {
        bar->UpdateValue(experience->CalculeExperienceProgress(level));
    }
    const ItemInfo* badge =
        hub->BadgeDatabase ? hub->BadgeDatabase->Get(experience->Elo()) : nullptr;
    // Without a badge the name is left as it was too, because both are written together: badge
    // "Gold" and name "Player" give "(Gold)Player".
    if (!badge) return;
    if (engine::UiImage* image = _ui.elo_image.Get()) {
        image->sprite = engine::SpriteLibrary::Of(GetWorld()).Find(badge->Icon());
    }
    if (engine::Text* name = _ui.userName_text.Get()) {
        name->SetText("(" + badge->Name() + ")" + userName);
    }
}

void MenuHUD::OnDestroy() {
    // The hooks outlive the scene, so they are emptied with it.
    RewardRefresh::experience = nullptr;
    RewardRefresh::balances = nullptr;
}
