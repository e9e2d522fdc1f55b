#include "tools/storygen/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace storygen {

namespace {

// A tiny deterministic generator (the standard distributions differ between libraries).
struct Dice {
    std::uint32_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

struct Style {
    int root;         // MIDI note of the key's tonic
    bool minor;       // a soft minor (dorian-like) colour
    double tempo;     // beats a minute
    int progression;  // index into kProgressions
    double bell;      // share of the music-box timbre in the melody
};

// Keys and tempos differ from track to track; all are slow and bright.
constexpr std::array<Style, kMusicTracks> kStyles = {{
    {60, false, 92, 0, 0.2},
    {65, false, 100, 1, 0.6},
    {62, false, 84, 2, 0.3},
    {67, false, 108, 3, 0.5},
    {57, true, 80, 4, 0.4},
    {64, false, 96, 5, 0.7},
    {63, false, 88, 0, 0.3},
    {69, true, 76, 4, 0.5},
    {58, false, 104, 1, 0.2},
    {66, false, 90, 3, 0.6},
    {61, false, 112, 2, 0.4},
    {64, true, 86, 5, 0.3},
}};

// Chords as scale degrees (0 = tonic), four bars repeated twice.
constexpr std::array<std::array<int, 4>, 6> kProgressions = {{
    {0, 4, 5, 3},
    {0, 3, 4, 0},
    {5, 3, 0, 4},
    {0, 5, 3, 4},
    {0, 3, 6, 4},
    {3, 4, 2, 5},
}};

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};

double frequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Voice {
    std::vector<float>& out;
    // Adds a note whose tail wraps around the loop's end, so the loop has no seam.
    void note(double startSec, double lengthSec, int midi, double gain, double bell,
              double vibrato) {
        const std::size_t n = out.size();
        const double f = frequency(midi);
        const int start = static_cast<int>(startSec * kMusicRate);
        const int length = static_cast<int>((lengthSec + 0.35) * kMusicRate);
        for (int i = 0; i < length; ++i) {
            double t = static_cast<double>(i) / kMusicRate;
            double attack = std::min(1.0, t / 0.012);
            double release = t < lengthSec ? 1.0 : std::exp(-(t - lengthSec) * 14.0);
            double env = attack * release * std::exp(-t * (1.2 + 2.5 * bell));
            double phase = 2 * std::numbers::pi * f * t +
                           vibrato * std::sin(2 * std::numbers::pi * 5.0 * t) * std::min(1.0, t);
            double soft = std::sin(phase) + 0.18 * std::sin(2 * phase);
            double box = std::sin(phase) * 0.7 + 0.3 * std::sin(4 * phase) * std::exp(-t * 6);
            out[(start + i) % n] +=
                static_cast<float>(gain * env * ((1 - bell) * soft + bell * box));
        }
    }
};

}  // namespace

std::vector<std::int16_t> composeMusic(int track) {
    const Style& style = kStyles[(track - 1) % kMusicTracks];
    const auto& scale = style.minor ? kDorian : kMajor;
    const auto& chords = kProgressions[style.progression];
    const double beat = 60.0 / style.tempo;
    const int bars = 8;
    std::vector<float> mix(static_cast<std::size_t>(bars * 4 * beat * kMusicRate), 0.0f);
    Voice voice{mix};
    Dice dice{0x9E3779B9u * static_cast<std::uint32_t>(track) + 12345u};

    auto pitch = [&](int degree, int octave) {
        int d = ((degree % 7) + 7) % 7;
        int o = (degree - d) / 7;
        return style.root + 12 * (octave + o) + scale[d];
    };

    // The melody's rhythm: a motif of eighths and quarters per bar, varied on the repeat.
    static constexpr std::array<std::array<int, 8>, 4> kRhythms = {{
        {2, 0, 1, 1, 2, 0, 2, 0},
        {1, 1, 2, 0, 1, 1, 2, 0},
        {2, 0, 2, 0, 1, 1, 1, 1},
        {3, 0, 0, 1, 2, 0, 2, 0},
    }};
    int melodyDegree = 4;
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = chords[bar % 4];
        const double barStart = bar * 4 * beat;
        // Chords: a soft pad of the triad, held for the bar.
        for (int k = 0; k < 3; ++k)
            voice.note(barStart, 4 * beat * 0.92, pitch(chord + 2 * k, -1), 0.055, 0.0, 0.0);
        // Bass on beats one and three.
        voice.note(barStart, 1.8 * beat, pitch(chord, -2), 0.16, 0.0, 0.0);
        voice.note(barStart + 2 * beat, 1.8 * beat, pitch(chord + (bar % 2 ? 4 : 0), -2), 0.12, 0.0,
                   0.0);
        // Melody: chord tones on strong eighths, steps between; ends on the tonic.
        const auto& rhythm = kRhythms[(bar + style.progression) % 4];
        for (int e = 0; e < 8; ++e) {
            if (rhythm[e] == 0) continue;
            if (e % 2 == 0) {
                int target = chord + 2 * dice.below(3);
                while (target - melodyDegree > 3) target -= 7;
                while (melodyDegree - target > 3) target += 7;
                melodyDegree = target;
            } else {
                melodyDegree += dice.below(2) ? 1 : -1;
            }
            melodyDegree = std::clamp(melodyDegree, 0, 9);
            if (bar == bars - 1 && e >= 4) melodyDegree = 7;
            voice.note(barStart + e * beat / 2, rhythm[e] * beat / 2 * 0.85, pitch(melodyDegree, 0),
                       0.2, style.bell, 0.012);
        }
    }

    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    const float scaleTo = peak > 0 ? 0.6f / peak : 0.0f;
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * scaleTo * 32767.0f));
    return samples;
}

}  // namespace storygen
