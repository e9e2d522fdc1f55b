/*
 * Checks the synthesiser from the bottom up: note names become frequencies, note lines become
 * timed events, and JSON recipes become samples. The recipes are written inline, so no pack is
 * needed, and the tests share no state. Malformed input is expected to throw std::runtime_error at
 * each of these levels.
 */
#include "tools/assetgen/src/synth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace assetgen;

TEST(Synth, NoteNamesGiveEqualTemperedFrequencies) {
    EXPECT_NEAR(noteFrequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(noteFrequency("A5"), 880.0, 1e-9);
    // Nine semitones below A4: 440 * 2^(-9/12) = 261.6256.
    EXPECT_NEAR(noteFrequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(noteFrequency("C#4"), noteFrequency("Db4"), 1e-9);
    EXPECT_THROW(noteFrequency("H2"), std::runtime_error);
}

TEST(Synth, NoteLinesTimeNotesChordsRestsAndHits) {
    // At 120 beats a minute a quarter lasts 0.5 s and an eighth 0.25 s, so the chord starts at 0.5
    // + 0.25. The rest only moves time on, leaving three events from four entries.
    const auto events = parseNotes("C4/4 r/8 E4+G4/8. x/2", 120);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_DOUBLE_EQ(events[0].start, 0.0);
    EXPECT_DOUBLE_EQ(events[0].length, 0.5);
    EXPECT_DOUBLE_EQ(events[1].start, 0.75);    // after the quarter and the eighth rest
    EXPECT_DOUBLE_EQ(events[1].length, 0.375);  // dotted eighth
    EXPECT_EQ(events[1].frequencies.size(), 2u);
    // A hit keeps its place in time but has no pitch.
    EXPECT_TRUE(events[2].frequencies.empty());
    EXPECT_THROW(parseNotes("C4", 120), std::runtime_error);
}

TEST(Synth, SameRecipeAndSeedGiveTheSameSamples) {
    const auto recipe = nlohmann::json::parse(R"({"voices": [
        {"wave": "noise", "dur": 0.1, "filter": [500, 5000]},
        {"wave": "bell", "notes": "C5/8 E5/8"},
        {"wave": "pluck", "notes": "G4/8"}]})");
    const Audio a = synthesise(recipe, 42), b = synthesise(recipe, 42), c = synthesise(recipe, 43);
    // Compared exactly, with no tolerance.
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
}

TEST(Synth, LoopsHaveTheirLengthAndSoundsAreNormalised) {
    const auto recipe = nlohmann::json::parse(R"({"bpm": 120, "bars": 1, "loop": true, "peak": 0.5,
        "voices": [{"wave": "saw", "notes": "C3/2 G3/2", "env": [0.01, 0.1, 0.8, 0.5]}]})");
    const Audio a = synthesise(recipe, 1);
    // One bar of four beats at 120 lasts 2 s, filled by the two half notes; a release tail must
    // not lengthen it.
    EXPECT_EQ(a.samples.size(), static_cast<std::size_t>(2.0 * kSampleRate));
    float peak = 0;
    for (float s : a.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5, 1e-4);
    // The last note's release wraps round: the loop's first samples are not silent.
    EXPECT_GT(std::fabs(a.samples[10]), 1e-4);
}

TEST(Synth, RejectsUnknownWaves) {
    EXPECT_THROW(synthesise(nlohmann::json::parse(R"({"voices": [{"wave": "kazoo"}]})"), 1),
                 std::runtime_error);
}
