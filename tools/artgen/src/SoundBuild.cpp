/*
 * Defines the sound step with an empty body, writing no files.
 */
#include "artgen/SoundBuild.h"
namespace Artgen {
void WriteSounds(const Descriptions&, const std::filesystem::path&) {}
}  // namespace Artgen
