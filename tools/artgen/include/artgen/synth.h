// A tiny synthesiser: voices with pitch sweeps and envelopes, and step-sequenced music loops.
#pragma once

#include <filesystem>
#include <vector>

#include "artgen/json.h"

namespace artgen {

// Mono samples in -1..1.
using Samples = std::vector<float>;

Samples RenderEffect(const Json& effect, int sampleRate);
// The loop is exactly its bars long; notes that ring past the end wrap to the start.
Samples RenderMusic(const Json& music, int sampleRate);

// Scales so the loudest sample reaches `peak`.
void Normalize(Samples& samples, float peak);
bool WriteWav(const std::filesystem::path& path, const Samples& samples, int sampleRate);

// Frequency of a note name such as "A4" or "F#3"; 0 for anything else.
float NoteFrequency(const std::string& note);

}  // namespace artgen
