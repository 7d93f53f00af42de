// Paints one drawn layer (a style's group) of the fighter in one pose.
#pragma once

#include <cairo.h>

#include "artgen/outfit.h"

namespace artgen {

// Maps figure units (y up, ground at 0) to pixels, with the sprite origin at `originPx`.
void ApplyFigureTransform(cairo_t* cr, const FigureScale& scale, Vec2 originPx, float zoom);

// `tint` multiplies every tone: white for the atlas (the runtime tints), a colour for previews.
void PaintDrawnLayer(cairo_t* cr, const Skeleton& skeleton, const PosedSkeleton& posed,
                     const Style& style, const std::string& group, int frame, Color tint);

}  // namespace artgen
