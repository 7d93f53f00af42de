/*
 * Dresses a one-part technique object for a launch, with the controller and base sprite of the art
 * record that the colour index picks.
 */
#include "client/techniques/basic_special_art.h"

#include "art_assets.h"
#include "client/records/technique_property.h"
#include "engine/animator.h"
#include "engine/sprite_renderer.h"

void BasicSpecialArt::Configure(const TechniqueProperty& property, int sortingOrder,
                                int colorIndex) {
    const TechniqueArtProperty& art = property.artConfig.at(static_cast<size_t>(colorIndex));
    ArtAssets& assets = ArtAssets::Of(GetWorld());
    std::shared_ptr<engine::AnimatorController> controller = assets.Controller(art.animation);
    // The object is reused, so without a controller the animator is switched off; otherwise the
    // previous launch's animation could keep playing.
    animator->SetEnabled(controller != nullptr);
    if (controller) animator->SetController(std::move(controller));
    baseRenderer->SetSprite(assets.Sprite(art.baseSprite));
    baseRenderer->SetSortingOrder(sortingOrder);
}
