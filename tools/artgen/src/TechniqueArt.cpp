/*
 * Defines the technique step with an empty body, adding nothing.
 */
#include "artgen/ArtBuild.h"
namespace Artgen {
void DrawTechniqueArt(const Descriptions&, ArtSet&) {}
}  // namespace Artgen
