/*
 * Renders a JSON recipe of voices into one buffer of samples. synthesise turns each voice's note
 * lines or single event into events timed in seconds, and renderEvent adds them to a shared mix
 * that grows as needed. The mix is then cut or wrapped to the requested length, and normalised
 * last, so the gains in a recipe matter only relative to each other. One seeded random generator
 * runs through the voices in order, so inserting a noisy event changes the random samples of those
 * after it.
 */
#include "tools/assetgen/src/synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/src/loop_seam.h"
#include "tools/assetgen/src/util.h"

namespace assetgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.15;
    // Level at time t after note-on for a note held `held` seconds.
    double at(double t, double held) const {
        auto before = [&](double u) {
            if (u < attack) return u / attack;
            if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
            return sustain;
        };
        if (t < held) return before(t);
        const double r = t - held;
        if (r >= release) return 0.0;
        return before(held) * (1.0 - r / release);
    }
};

// Sums sines at 1/k strength, the Fourier series of a square wave (odd k only) or a sawtooth. The
// number of harmonics shrinks as the pitch rises, keeping them below 0.4 of the sample rate so
// that they do not alias; the fundamental is kept in any case.
double additive(double phase, double freq, bool oddOnly) {
    const int maxK = std::max(
        1, std::min(oddOnly ? 15 : 20, static_cast<int>(kSampleRate / 2.5 / std::max(freq, 1.0))));
    double s = 0;
    for (int k = 1; k <= maxK; k += oddOnly ? 2 : 1) s += std::sin(kTwoPi * k * phase) / k;
    return s * (oddOnly ? 4.0 / M_PI : 2.0 / M_PI) * 0.8;
}

struct Voice {
    std::string wave = "sine";
    Envelope env;
    double gain = 0.5, legato = 0.9, detune = 0, vibratoRate = 0, vibratoCents = 0;
    double sweepFrom = 0, sweepTo = 0, filterFrom = 0, filterTo = 0;
};

void renderEvent(const Voice& v, const NoteEvent& ev, std::vector<double>& out, Rng& rng) {
    const double held = ev.length * v.legato;
    // The tail is the time rendered after the note is let go. Drums use a fixed tail in place of
    // the envelope's release, and plucks and bells ring for at least 1.2 s.
    double tail = v.env.release;
    if (v.wave == "kick") tail = 0.35;
    if (v.wave == "snare") tail = 0.25;
    if (v.wave == "hat") tail = 0.08;
    if (v.wave == "pluck" || v.wave == "bell") tail = std::max(tail, 1.2);
    const long first = static_cast<long>(std::lround(ev.start * kSampleRate));
    const long count = static_cast<long>((held + tail) * kSampleRate);
    if (first + count > static_cast<long>(out.size())) out.resize(first + count, 0.0);
    std::vector<double> freqs = ev.frequencies;
    // An event without pitches still sounds once, at the start of the sweep or at 440 Hz.
    if (freqs.empty()) freqs.push_back(v.sweepFrom > 0 ? v.sweepFrom : 440.0);
    // Dividing by the square root of the note count keeps a chord's loudness near that of a single
    // note: four notes at gain 0.5 get 0.25 each.
    const double perNote = v.gain / std::sqrt(static_cast<double>(freqs.size()));
    for (double f0 : freqs) {
        double phase = 0, phase2 = 0, lp = 0, hpPrev = 0;
        std::vector<double> ks;  // Karplus-Strong delay line
        std::size_t ksPos = 0;
        if (v.wave == "pluck") {
            // The length of the delay line sets the pitch, one period of f0 in samples, so sweep
            // and vibrato have no effect on a pluck. It holds at least two samples because the
            // filter averages neighbours.
            ks.resize(std::max<std::size_t>(2, static_cast<std::size_t>(kSampleRate / f0)));
            for (auto& s : ks) s = rng.range(-1, 1);
        }
        for (long i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            double f = f0;
            // The sweep is exponential, so equal times cover equal musical intervals: from 800 to
            // 200 Hz it passes 400 halfway through the held time. After that time it stays at
            // sweepTo. Events with written pitches ignore it.
            if (v.sweepFrom > 0 && v.sweepTo > 0 && ev.frequencies.empty())
                f = v.sweepFrom *
                    std::pow(v.sweepTo / v.sweepFrom, std::min(1.0, t / std::max(held, 1e-3)));
            if (v.vibratoCents > 0)
                f *= std::pow(2.0, v.vibratoCents / 1200 * std::sin(kTwoPi * v.vibratoRate * t));
            double s = 0, level = v.env.at(t, held);
            if (v.wave == "sine") {
                s = std::sin(kTwoPi * phase);
            } else if (v.wave == "triangle") {
                s = 1 - 4 * std::fabs(phase - 0.5);
            } else if (v.wave == "square") {
                s = additive(phase, f, true);
            } else if (v.wave == "saw") {
                s = additive(phase, f, false);
            } else if (v.wave == "bell") {
                // The modulation index decays faster than the level, so the bell starts bright and
                // ends close to a plain sine. The level here replaces the envelope.
                const double index = 2.5 * std::exp(-t * 5);
                s = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * phase * 3.5));
                level = std::min(1.0, t / 0.002) * std::exp(-t * 3.2) * (t < held + tail ? 1 : 0);
            } else if (v.wave == "pluck") {
                const std::size_t next = (ksPos + 1) % ks.size();
                s = ks[ksPos];
                // Averaging neighbours damps high frequencies first, as in a plucked string, and
                // the factor just under one half makes the whole line lose a little more on each
                // pass.
                ks[ksPos] = 0.4985 * (ks[ksPos] + ks[next]);
                ksPos = next;
                level = std::min(1.0, t / 0.002) *
                        (t < held ? 1.0 : std::max(0.0, 1 - (t - held) / tail));
            } else if (v.wave == "noise") {
                const double white = rng.range(-1, 1);
                const double cut =
                    v.filterFrom > 0
                        ? v.filterFrom * std::pow(v.filterTo / v.filterFrom,
                                                  std::min(1.0, t / std::max(held, 1e-3)))
                        : 8000;
                // Coefficient of a one-pole low-pass filter for this cutoff, recomputed for each
                // sample because the cutoff may slide from filterFrom to filterTo.
                const double a = 1 - std::exp(-kTwoPi * cut / kSampleRate);
                lp += a * (white - lp);
                s = lp * 1.8;
            } else if (v.wave == "kick") {
                const double kf = 45 + 120 * std::exp(-t * 28);
                s = std::sin(kTwoPi * phase);
                // Replacing f changes how far the phase moves at the end of the loop, so the pitch
                // falls from 165 Hz towards 45 whatever the event's own frequency is.
                f = kf;
                level = std::exp(-t * 9) * std::min(1.0, t / 0.001);
            } else if (v.wave == "snare") {
                const double white = rng.range(-1, 1);
                // The difference between successive noise samples acts as a high-pass filter.
                // Noise and tone each carry their own decay, which is why the level is set to 1
                // below.
                const double hp = white - hpPrev;
                hpPrev = white;
                s = hp * 0.6 * std::exp(-t * 20) +
                    std::sin(kTwoPi * phase) * 0.5 * std::exp(-t * 30);
                f = 190;
                level = 1;
            } else if (v.wave == "hat") {
                const double white = rng.range(-1, 1);
                s = (white - hpPrev) * 0.5;
                hpPrev = white;
                level = std::exp(-t * 55);
            } else {
                throw std::runtime_error("unknown wave \"" + v.wave + "\"");
            }
            if (v.detune != 0 && (v.wave == "saw" || v.wave == "square" || v.wave == "sine" ||
                                  v.wave == "triangle")) {
                // The second oscillator needs its own phase, since the two drift apart. Detune is
                // in cents, so 1200 would double the frequency. Averaging the pair keeps the level
                // within that of one oscillator.
                const double f2 = f * std::pow(2.0, v.detune / 1200);
                const double s2 = v.wave == "saw"      ? additive(phase2, f2, false)
                                  : v.wave == "square" ? additive(phase2, f2, true)
                                  : v.wave == "sine"   ? std::sin(kTwoPi * phase2)
                                                       : 1 - 4 * std::fabs(phase2 - 0.5);
                s = 0.5 * (s + s2);
                phase2 += f2 / kSampleRate;
                phase2 -= std::floor(phase2);
            }
            out[first + i] += s * level * perNote;
            phase += f / kSampleRate;
            // The phase counts cycles and is wrapped to stay from 0 up to 1, which the triangle
            // formula requires: it gives -1 at phase 0 and 1 at 0.5.
            phase -= std::floor(phase);
        }
    }
}

Voice voiceFrom(const nlohmann::json& j) {
    Voice v;
    v.wave = j.value("wave", std::string("sine"));
    if (j.contains("env")) {
        const auto& e = j["env"];
        v.env = {e.at(0).get<double>(), e.at(1).get<double>(), e.at(2).get<double>(),
                 e.at(3).get<double>()};
        // The times are kept at half a millisecond or more so that the level ramps instead of
        // jumping. Sustain is a level, not a time, and is left as given.
        v.env.attack = std::max(v.env.attack, 0.0005);
        v.env.decay = std::max(v.env.decay, 0.0005);
        v.env.release = std::max(v.env.release, 0.0005);
    }
    v.gain = j.value("gain", 0.5);
    v.legato = j.value("legato", 0.9);
    v.detune = j.value("detune", 0.0);
    if (j.contains("vibrato")) {
        v.vibratoRate = j["vibrato"].at(0).get<double>();
        v.vibratoCents = j["vibrato"].at(1).get<double>();
    }
    if (j.contains("sweep")) {
        v.sweepFrom = j["sweep"].at(0).get<double>();
        v.sweepTo = j["sweep"].at(1).get<double>();
    }
    if (j.contains("filter")) {
        v.filterFrom = j["filter"].at(0).get<double>();
        v.filterTo = j["filter"].at(1).get<double>();
    }
    return v;
}

// Gives the length in beats, a quarter note being one: 4 gives 1, 8 gives 0.5, and 8 with a dot
// gives 0.75. Text that does not start with a number throws from stoi.
double noteValue(const std::string& len) {
    std::string s = len;
    bool dotted = !s.empty() && s.back() == '.';
    if (dotted) s.pop_back();
    const int d = std::stoi(s);
    if (d <= 0) throw std::runtime_error("bad note length " + len);
    double beats = 4.0 / d;
    return dotted ? beats * 1.5 : beats;
}

}  // namespace

double noteFrequency(const std::string& name) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G relative to C
    if (name.size() < 2) throw std::runtime_error("bad note \"" + name + "\"");
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') throw std::runtime_error("bad note \"" + name + "\"");
    int semis = steps[letter - 'A'];
    // The first character is the letter and only the second can be an accidental, so b4 is the
    // note B while bb4 is B flat.
    std::size_t i = 1;
    if (name[i] == '#')
        ++semis, ++i;
    else if (name[i] == 'b')
        --semis, ++i;
    const int octave = std::stoi(name.substr(i));
    // Octaves begin at C, with C4 at 60 and A4 at 5 * 12 + 9 = 69, which gives 440 Hz. An
    // accidental may cross the octave: Cb4 is 59, the same as B3.
    const int midi = (octave + 1) * 12 + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<NoteEvent> parseNotes(const std::string& line, double bpm, double offset) {
    std::vector<NoteEvent> events;
    std::istringstream in(line);
    std::string token;
    const double beat = 60.0 / bpm;
    double t = offset;
    while (in >> token) {
        const auto slash = token.find('/');
        if (slash == std::string::npos)
            throw std::runtime_error("note \"" + token + "\" needs a length");
        const std::string pitch = token.substr(0, slash);
        const double len = noteValue(token.substr(slash + 1)) * beat;
        // A rest only advances the time. An x makes an event without pitches, which renderEvent
        // plays at the sweep's start or its default; other tokens are notes joined by plus signs.
        // At 120 bpm, c4+e4/8 is a chord of 0.25 s.
        if (pitch != "r") {
            NoteEvent ev{t, len, {}};
            if (pitch != "x") {
                std::istringstream chord(pitch);
                std::string note;
                while (std::getline(chord, note, '+'))
                    ev.frequencies.push_back(noteFrequency(note));
            }
            events.push_back(std::move(ev));
        }
        t += len;
    }
    return events;
}

// The target grows to fit, with silence in any gap. Sums are not limited here, so they may exceed
// full scale.
void mixInto(Audio& target, const Audio& source, double offset, double gain) {
    const std::size_t first = static_cast<std::size_t>(std::lround(offset * kSampleRate));
    if (target.samples.size() < first + source.samples.size())
        target.samples.resize(first + source.samples.size(), 0);
    for (std::size_t i = 0; i < source.samples.size(); ++i)
        target.samples[first + i] += static_cast<float>(source.samples[i] * gain);
}

void normalise(Audio& audio, double peak) {
    float maxAbs = 0;
    for (float s : audio.samples) maxAbs = std::max(maxAbs, std::fabs(s));
    // Silence is left as it is, since there is no peak to divide by.
    if (maxAbs <= 0) return;
    const float k = static_cast<float>(peak / maxAbs);
    for (float& s : audio.samples) s *= k;
}

Audio synthesise(const nlohmann::json& recipe, std::uint64_t seed) {
    Rng rng(seed);
    const double bpm = recipe.value("bpm", 120.0);
    std::vector<double> mix;
    for (const auto& vj : recipe.at("voices")) {
        Voice v = voiceFrom(vj);
        const int octave = vj.value("octave", 0);
        std::vector<NoteEvent> events;
        if (vj.contains("notes")) {
            double t = vj.value("start", 0.0);
            std::vector<std::string> lines;
            if (vj["notes"].is_array())
                for (const auto& l : vj["notes"]) lines.push_back(l.get<std::string>());
            else
                lines.push_back(vj["notes"].get<std::string>());
            const int repeat = vj.value("repeat", 1);
            for (int r = 0; r < repeat; ++r)
                for (const auto& l : lines) {
                    auto part = parseNotes(l, bpm, t);
                    std::istringstream in(l);
                    std::string token;
                    // The line's length is summed again from its tokens, because rests leave no
                    // events and a trailing one would otherwise be lost. parseNotes has already
                    // rejected tokens without a slash.
                    double len = 0;
                    while (in >> token)
                        len += noteValue(token.substr(token.find('/') + 1)) * 60.0 / bpm;
                    t += len;
                    events.insert(events.end(), part.begin(), part.end());
                }
        } else {
            NoteEvent ev{vj.value("start", 0.0), vj.value("dur", 0.2), {}};
            if (vj.contains("note"))
                ev.frequencies.push_back(noteFrequency(vj["note"].get<std::string>()));
            events.push_back(ev);
            // For a single event dur is the full held time, so the legato setting is overridden.
            v.legato = 1.0;
        }
        for (auto& ev : events) {
            // Each octave doubles or halves the pitch. Events without pitches are not shifted, as
            // their frequency comes from the voice.
            for (auto& f : ev.frequencies) f *= std::pow(2.0, octave);
            renderEvent(v, ev, mix, rng);
        }
    }
    std::size_t length = mix.size();
    // A bar is four beats, so 2 bars at 120 bpm last 4 s. An explicit length in seconds, read
    // next, takes precedence over bars.
    if (recipe.contains("bars"))
        length =
            static_cast<std::size_t>(recipe["bars"].get<double>() * 4 * 60.0 / bpm * kSampleRate);
    if (recipe.contains("length"))
        length = static_cast<std::size_t>(recipe["length"].get<double>() * kSampleRate);
    Audio out;
    out.samples.assign(length, 0.0f);
    const bool loop = recipe.value("loop", false);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        if (i < length)
            out.samples[i] += static_cast<float>(mix[i]);
        else if (loop && length > 0)
            out.samples[i % length] += static_cast<float>(mix[i]);
    }
    if (loop && recipe.value("startAtZeroCrossing", false)) startAtZeroCrossing(out);
    if (!loop) {
        // Fades the last 5 ms to exactly zero so that a cut tail does not click. A shorter sound
        // is faded over its whole length.
        const std::size_t fade = std::min<std::size_t>(out.samples.size(), kSampleRate / 200);
        for (std::size_t i = 0; i < fade; ++i)
            out.samples[out.samples.size() - 1 - i] *=
                static_cast<float>(i) / static_cast<float>(fade);
    }
    normalise(out, recipe.value("peak", 0.89));
    return out;
}

}  // namespace assetgen
