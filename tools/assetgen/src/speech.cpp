/*
 * Synthesises text with flite on one shared voice, loaded at first use, and resamples the result
 * to kSampleRate, holding a mutex throughout because pitch and stretch are written into that voice
 * before each synthesis.
 */
#include "tools/assetgen/src/speech.h"

#include <flite/flite.h>

#include <cmath>
#include <mutex>
#include <stdexcept>

extern "C" cst_voice* register_cmu_us_slt(const char* voxdir);

namespace assetgen {
namespace {

std::mutex& speechMutex() {
    static std::mutex m;
    return m;
}

cst_voice* voice() {
    static cst_voice* v = [] {
        flite_init();
        return register_cmu_us_slt(nullptr);
    }();
    return v;
}

}  // namespace

Audio speak(const std::string& text, double pitch, double stretch) {
    std::lock_guard lock(speechMutex());
    cst_voice* v = voice();
    if (!v) throw std::runtime_error("the slt voice did not load");
    // Read once, before the first overwrite below, so that a later call with pitch 0 gets the
    // voice's own value back and not the one set by the previous call.
    static const double defaultPitch = get_param_float(v->features, "int_f0_target_mean", 170.0);
    feat_set_float(v->features, "int_f0_target_mean",
                   static_cast<float>(pitch > 0 ? pitch : defaultPitch));
    feat_set_float(v->features, "duration_stretch", static_cast<float>(stretch));
    cst_wave* w = flite_text_to_wave(text.c_str(), v);
    if (!w) throw std::runtime_error("flite could not speak \"" + text + "\"");
    const int rate = w->sample_rate, n = w->num_samples;
    Audio out;
    const std::size_t outCount =
        static_cast<std::size_t>(static_cast<double>(n) * kSampleRate / rate);
    out.samples.resize(outCount);
    for (std::size_t i = 0; i < outCount; ++i) {
        // Interpolates linearly between source samples. If kSampleRate were twice the source rate,
        // output 3 would sit at 1.5, halfway between samples 1 and 2. Both indices stop at n - 1,
        // so the end holds the last sample.
        const double src = static_cast<double>(i) * rate / kSampleRate;
        const int i0 = static_cast<int>(src);
        const double frac = src - i0;
        const double a = w->samples[std::min(i0, n - 1)] / 32768.0;
        const double b = w->samples[std::min(i0 + 1, n - 1)] / 32768.0;
        out.samples[i] = static_cast<float>(a + (b - a) * frac);
    }
    delete_wave(w);
    return out;
}

}  // namespace assetgen
