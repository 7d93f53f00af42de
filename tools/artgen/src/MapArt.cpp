/*
 * Defines the map step with an empty body, adding nothing.
 */
#include "artgen/ArtBuild.h"
namespace Artgen {
void DrawMapArt(const Descriptions&, ArtSet&) {}
}  // namespace Artgen
