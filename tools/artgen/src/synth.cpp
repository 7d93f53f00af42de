/*
 * Synthesises sound effects and looping music from JSON and writes them as 16-bit mono WAV.
 * RenderEffect and RenderMusic turn entries or notes into Voice settings, and AddVoice mixes each
 * voice into a shared sample buffer, so overlapping voices simply add up. The sum may exceed the
 * range from -1 to 1, which is why Normalize should run before WriteWav, where anything outside is
 * clipped.
 */
#include "artgen/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <sstream>

namespace artgen {

namespace {

constexpr float Tau = 2 * std::numbers::pi_v<float>;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

Wave ReadWave(const Json& voice) {
    const std::string name = voice.value("wave", std::string("sine"));
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    throw DescriptionError{"unknown wave " + name};
}

// Settings of one tone: from and to are the pitches in hertz at its beginning and end, and times
// are in seconds.
struct Voice {
    Wave wave = Wave::Sine;
    float from = 440;
    float to = 440;
    float duration = 0.2f;
    float attack = 0.005f;
    float release = 0.1f;
    float volume = 0.5f;
    float lowpass = 0;  // 0: no filter
};

Voice ReadVoice(const Json& entry) {
    Voice v;
    v.wave = ReadWave(entry);
    v.from = ReadFloat(entry, "from", 440);
    // Without "to" the pitch stays constant.
    v.to = ReadFloat(entry, "to", v.from);
    v.duration = ReadFloat(entry, "dur", 0.2f);
    v.attack = ReadFloat(entry, "attack", 0.005f);
    v.release = ReadFloat(entry, "release", 0.1f);
    v.volume = ReadFloat(entry, "volume", 0.5f);
    v.lowpass = ReadFloat(entry, "lowpass", 0);
    return v;
}

// Expects a phase from 0 up to but not including 1 and returns a value between -1 and 1. Noise
// ignores the phase, and so the pitch, and advances the caller's generator state instead.
float Oscillator(Wave wave, float phase, uint32_t& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(Tau * phase);
        case Wave::Square:
            return phase < 0.5f ? 0.8f : -0.8f;
        case Wave::Saw:
            return 2 * phase - 1;
        case Wave::Triangle:
            return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            // Uses the upper 24 bits, as the low bits of such a generator repeat quickly. Dividing
            // by 2^23 gives 0 to just under 2, and subtracting 1 centres it.
            return static_cast<float>(noise >> 8) / static_cast<float>(1 << 23) - 1;
    }
    return 0;
}

// What happens to a voice that rings past the end: an effect grows, a music loop wraps round.
enum class Overrun { Extend, Wrap };

// Adds one voice at `start` seconds.
void AddVoice(Samples& out, const Voice& v, float start, int sampleRate, Overrun overrun,
              uint32_t seed) {
    const int begin = static_cast<int>(start * static_cast<float>(sampleRate));
    const int count = static_cast<int>(v.duration * static_cast<float>(sampleRate));
    const float dt = 1.0f / static_cast<float>(sampleRate);
    // Coefficient of a one-pole low-pass filter; 1 lets the raw signal through unchanged.
    const float alpha = v.lowpass > 0 ? 1 - std::exp(-Tau * v.lowpass * dt) : 1;
    float phase = 0, filtered = 0;
    uint32_t noise = seed;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        const float progress = t / v.duration;
        // The pitch glides by equal ratios, as the ear hears it: from 440 to 880 it passes about
        // 622 at the halfway point. From must not be zero.
        const float frequency = v.from * std::pow(v.to / v.from, progress);
        // Phase is accumulated step by step so that a changing frequency causes no jumps in the
        // wave. Wrapping at 1 keeps it in the range Oscillator expects.
        phase = std::fmod(phase + frequency * dt, 1.0f);
        const float raw = Oscillator(v.wave, phase, noise);
        filtered += alpha * (raw - filtered);
        const float attack = v.attack > 0 ? std::min(1.0f, t / v.attack) : 1;
        const float left = v.duration - t;
        const float release = v.release > 0 ? std::min(1.0f, left / v.release) : 1;
        // The attack rises linearly, while the squared release falls off faster: halfway through
        // the release the gain is 0.25.
        const float sample = filtered * attack * release * release * v.volume;
        long index = begin + i;
        if (index >= static_cast<long>(out.size())) {
            if (overrun == Overrun::Extend) {
                // New samples start at 0, so a gap before a late voice is silent.
                out.resize(static_cast<size_t>(index) + 1, 0);
            } else {
                // The tail of a late note lands at the beginning of the buffer, so the music
                // repeats without a cut. The buffer must not be empty.
                index %= static_cast<long>(out.size());
            }
        }
        out[static_cast<size_t>(index)] += sample;
    }
}

}  // namespace

// Reads a letter from A to G, an optional # or b, and one octave digit; returns 0 if that pattern
// does not match. Further characters are ignored.
float NoteFrequency(const std::string& note) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') {
        return 0;
    }
    int semitone = semitones[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) {
        return 0;
    }
    const int octave = note[i] - '0';
    // Semitones from A4, which is 9 above C4. C5 gives 12 + 0 - 9 = 3, about 523 Hz; Bb3 gives -12
    // + 10 - 9 = -11, about 233 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

Samples RenderEffect(const Json& effect, int sampleRate) {
    Samples out;
    uint32_t seed = 7;
    for (const Json& entry : Require(effect, "voices")) {
        AddVoice(out, ReadVoice(entry), ReadFloat(entry, "start", 0), sampleRate, Overrun::Extend,
                 seed++);
    }
    return out;
}

// Lays each track on a grid of eighth notes, eight to a bar, repeating its tokens until the bars
// are full. At 120 bpm a step lasts 0.25 s, so 4 bars make 32 steps, 8 s, or 176400 samples at
// 22050 Hz. The length is fixed here and AddVoice wraps whatever rings past it.
Samples RenderMusic(const Json& music, int sampleRate) {
    const float bpm = ReadFloat(music, "bpm", 120);
    const int bars = music.value("bars", 4);
    const float step = 30.0f / bpm;  // an eighth note
    const int steps = bars * 8;
    Samples out(
        static_cast<size_t>(static_cast<float>(steps) * step * static_cast<float>(sampleRate)), 0);
    uint32_t seed = 11;
    for (const Json& track : Require(music, "tracks")) {
        Voice base = ReadVoice(track);
        std::vector<std::string> tokens;
        std::istringstream in(Require(track, "notes").get<std::string>());
        for (std::string token; in >> token;) {
            tokens.push_back(token);
        }
        if (tokens.empty()) {
            throw DescriptionError{"a music track needs notes"};
        }
        for (int s = 0; s < steps; ++s) {
            const std::string& token = tokens[static_cast<size_t>(s) % tokens.size()];
            // A rest, or a hold already counted by the note before it.
            if (token == "." || token == "-") {
                continue;
            }
            int length = 1;
            // Counts the holds that follow, stopping at the end of the piece: "C4 - -" lasts 3
            // steps.
            while (s + length < steps &&
                   tokens[static_cast<size_t>(s + length) % tokens.size()] == "-") {
                ++length;
            }
            Voice v = base;
            // An "x" plays the track's own pitch settings, including any glide; a named note
            // replaces both ends with one constant pitch.
            if (token != "x") {
                v.from = v.to = NoteFrequency(token);
                if (v.from <= 0) {
                    throw DescriptionError{"unknown note " + token};
                }
            }
            // An "x" is a short hit whose length depends on the release, not on holds. A note runs
            // half a release beyond its steps, so its fade is centred on the step where it should
            // end.
            v.duration = token == "x" ? std::max(0.04f, base.release * 1.5f)
                                      : static_cast<float>(length) * step + base.release * 0.5f;
            AddVoice(out, v, static_cast<float>(s) * step, sampleRate, Overrun::Wrap, seed++);
        }
    }
    return out;
}

// Scales quiet sounds up as well as loud ones down, so that the loudest sample reaches peak.
// Silence is left alone, avoiding a division by zero.
void Normalize(Samples& samples, float peak) {
    float loudest = 0;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    if (loudest > 0) {
        for (float& s : samples) {
            s *= peak / loudest;
        }
    }
}

bool WriteWav(const std::filesystem::path& path, const Samples& samples, int sampleRate) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    // Copies the number in the machine's byte order; WAV fields are little-endian, so this relies
    // on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 36 bytes of remaining header plus the sample
    // data.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    // Bytes per second: one channel of two bytes per sample.
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples) {
        // Clamping comes before the conversion because a larger value would not fit in 16 bits.
        // The result runs from -32767 to 32767.
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    }
    return static_cast<bool>(out);
}

}  // namespace artgen
