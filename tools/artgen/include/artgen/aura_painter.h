// The glowing aura layers: soft light around the posed body, with flames, sparks, rings or bolts.
#pragma once

#include <cairo.h>

#include "artgen/outfit.h"

namespace artgen {

void PaintAura(cairo_t* cr, const Skeleton& skeleton, const PosedSkeleton& posed,
               const AuraParams& params, int frame, Color tint);

// Deterministic noise in [0, 1): the same art on every build.
float Noise(int seed, int a, int b);

}  // namespace artgen
