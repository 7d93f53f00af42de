// The fighter's drawn layers: frames of every state, their controllers, icons and previews.
#pragma once

#include <vector>

#include "artgen/canvas.h"
#include "artgen/controller.h"
#include "artgen/descriptions.h"

namespace artgen {

// Every frame of every state of one drawn layer, in white and grey tones, trimmed around the
// origin.
std::vector<Sprite> DrawLayerFrames(const Descriptions& art, const DrawnLayer& layer);
Controller LayerController(const Descriptions& art, const DrawnLayer& layer);

// A drawn layer and the colour it is shown in (white in the atlas).
struct TintedLayer {
    const DrawnLayer* layer;
    Color tint;
};

// Paints layers lowest relevance first into a fresh square image; `height` is how many pixels the
// standing figure (hair included) takes.
Image DrawFigure(const Descriptions& art, std::vector<TintedLayer> layers, const Pose& pose,
                 int frame, int size, float height);

// icon/outfit/<style>, hud/outfit/<style> and ui/outfit/<layer>.
std::vector<Sprite> DrawOutfitIcons(const Descriptions& art, size_t style);
std::vector<Sprite> DrawOutfitPreviews(const Descriptions& art, const DrawnLayer& layer);

}  // namespace artgen
