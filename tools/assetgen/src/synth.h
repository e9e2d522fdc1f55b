#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1] at kSampleRate.
struct Audio {
    std::vector<float> samples;
    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Eb3"; throws on a bad name.
double noteFrequency(const std::string& name);

// One note or hit of a voice: start and length in seconds, the chord's frequencies (none: a drum).
struct NoteEvent {
    double start = 0, length = 0;
    std::vector<double> frequencies;
};
// Parses a note line: tokens "PITCH/LEN" where PITCH is a note name, notes joined by "+" (a
// chord), "r" (a rest) or "x" (a hit), and LEN a note value (1 whole, 2 half, 4 quarter, 8, 16,
// optionally dotted "4."). One beat is a quarter note at `bpm`.
std::vector<NoteEvent> parseNotes(const std::string& line, double bpm, double offset = 0);

// Renders a sound recipe: {"bpm", "length" or "bars", "loop", "peak", "voices": [...]}. Each voice
// has a "wave" (sine, triangle, square, saw, bell, pluck, noise, kick, snare, hat), "notes" (a line
// or a list of lines played one after the other) or a single event ("start", "dur", "note" or
// "sweep": [from Hz, to Hz]), an envelope "env": [attack, decay, sustain level, release], "gain",
// "legato", "octave", "detune" (cents), "vibrato": [Hz, cents] and for noise "filter": [from Hz,
// to Hz]. A looping sound wraps its tails round to its start so that it repeats without a seam;
// with "startAtZeroCrossing" it is then turned to start at a zero crossing (loop_seam.h).
// The result is normalised to its peak. The seed makes noise repeatable.
Audio synthesise(const nlohmann::json& recipe, std::uint64_t seed);

// Adds `source` into `target` at `offset` seconds times `gain`, growing target as needed.
void mixInto(Audio& target, const Audio& source, double offset, double gain);
void normalise(Audio& audio, double peak);

}  // namespace assetgen
