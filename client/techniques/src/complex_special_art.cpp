/*
 * Dresses a blast object for a launch: the base sprite, the head's sprite and the trail behind the
 * head, whose widths come from the blast settings. It also puts the head back at its start,
 * because the head is the part that travels and a reused object still has it where the last flight
 * ended.
 */
#include "client/techniques/complex_special_art.h"

#include "art_assets.h"
#include "client/records/technique_property.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_configuration.h"
#include "engine/sprite_renderer.h"
#include "engine/trail_renderer.h"
#include "engine/transform.h"

void ComplexSpecialArt::Configure(const TechniqueProperty& property, int /*sortingOrder*/,
                                  int colorIndex) {
    const TechniqueArtProperty& art = property.artConfig.at(static_cast<size_t>(colorIndex));
    ArtAssets& assets = ArtAssets::Of(GetWorld());
    baseRenderer->SetSprite(assets.Sprite(art.baseSprite));
    headSpriteRenderer->SetSprite(assets.Sprite(art.blastRenderer.sprite));
    trailRenderer->texture = assets.TrailTexture(art.blastRenderer.material);
    trailRenderer->startWidth = property.blastSettings.startWidth;
    trailRenderer->endWidth = property.blastSettings.endWidth;
    trailRenderer->SetSortingOrder(kTrailSortingOrder);

    // The flight moves the head along x only, so y and z are kept. The move comes before the trail
    // is cleared, or the jump back could be drawn as part of the beam.
    engine::Transform& head = _components->Configuration().HeadTransform();
    engine::Vec3 local = head.LocalPosition();
    head.SetLocalPosition({property.blastSettings.startPositionX, local.y, local.z});

    // The beam of the previous launch goes at once, and the new one starts at the hands.
    trailRenderer->Clear();
    trailRenderer->time = kTrailLifetime;
}
