/*
 * Checks note frequencies, the exact length and seamless looping of rendered music, and the
 * refusal of malformed notes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "artgen/synth.h"

namespace artgen {
namespace {

TEST(Synth, NoteNamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* note;
        float hz;
    };
    // The last three are not valid notes: an unknown letter, a lone "x" and a name without an
    // octave. They give 0 instead of an error.
    const Case cases[] = {{"A4", 440},      {"A3", 220}, {"C4", 261.63f}, {"F#3", 185.0f},
                          {"Bb2", 116.54f}, {"H4", 0},   {"x", 0},        {"C", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_NEAR(NoteFrequency(c.note), c.hz, 0.05);
    }
}

TEST(Synth, MusicIsExactlyItsBarsLongAndSoundsAcrossTheLoopPoint) {
    // A note on the last step rings past the end and must wrap to the loop's start.
    const Json music = Json::parse(R"({"bpm": 120, "bars": 1, "tracks": [
      {"wave": "sine", "volume": 0.5, "release": 0.2, "notes": ". . . . . . . A4"}]})");
    const Samples samples = RenderMusic(music, 8000);
    EXPECT_EQ(samples.size(), 16000u);  // 8 eighths at 120 bpm = 2 s
    float start = 0;
    // The note starts at 1.75 s and its step ends at 2 s, so its release falls past the end. The
    // first 400 samples, 50 ms at 8000 Hz, must therefore contain its tail.
    for (size_t i = 0; i < 400; ++i) {
        start = std::max(start, std::abs(samples[i]));
    }
    EXPECT_GT(start, 0.01f);
}

TEST(Synth, BadNotesAreDescriptionErrors) {
    const Json music = Json::parse(R"({"tracks": [{"notes": "Q9"}]})");
    EXPECT_THROW(RenderMusic(music, 8000), DescriptionError);
    // An empty note list is refused as well, not rendered as silence.
    EXPECT_THROW(RenderMusic(Json::parse(R"({"tracks": [{"notes": ""}]})"), 8000),
                 DescriptionError);
}

}  // namespace
}  // namespace artgen
