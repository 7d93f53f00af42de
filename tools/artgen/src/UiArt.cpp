/*
 * Defines the interface step with an empty body, adding nothing.
 */
#include "artgen/ArtBuild.h"
namespace Artgen {
void DrawUiArt(const Descriptions&, ArtSet&) {}
}  // namespace Artgen
