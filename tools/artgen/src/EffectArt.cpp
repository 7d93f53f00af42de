/*
 * Defines the effect step with an empty body, adding nothing.
 */
#include "artgen/ArtBuild.h"
namespace Artgen {
void DrawEffectArt(const Descriptions&, ArtSet&) {}
}  // namespace Artgen
