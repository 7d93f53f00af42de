// Synthesised sound effects and music loops, written as 16-bit PCM WAV files.
#pragma once

#include <filesystem>

#include "artgen/descriptions.h"

namespace artgen {

// Writes every sound of sounds.json and an index.json listing them (last).
void WriteSounds(const Descriptions& art, const std::filesystem::path& folder);

}  // namespace artgen
