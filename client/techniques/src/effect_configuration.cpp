/*
 * Puts one variant's sprite and animation on a pooled effect object and shows it, or hides it
 * again. The pool sets the enable flag after configuring.
 */
#include "client/techniques/effect_configuration.h"

#include "art_assets.h"
#include "client/records/effect_property.h"
#include "client/techniques/effect_configuration_ui.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"

void EffectConfiguration::Configure(const EffectRendererData& variant) {
    ArtAssets& assets = ArtAssets::Of(GetWorld());
    _ui->spriteRenderer->SetSprite(assets.Sprite(variant.icon));
    _ui->animator->SetController(assets.Controller(variant.animation));
    GetGameObject().SetActive(true);
}

void EffectConfiguration::Hide() {
    // Clearing the flag is what offers the object to the pool's next request.
    enable = false;
    hideTimer.Cancel();
    GetGameObject().SetActive(false);
}
