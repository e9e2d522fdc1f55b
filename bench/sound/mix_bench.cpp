// CPU time of the mixer: 32 looping stereo channels, one second of 44.1 kHz audio per
// iteration, mixed in device-sized buffers of 1024 frames. Goal: under 10 ms (1% of a core).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/sound/mixer.h"

namespace {

std::shared_ptr<const sound::Sound> noise(int frames, int seed) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames) * 2);
    unsigned x = static_cast<unsigned>(seed) * 2654435761u + 1u;
    for (auto& v : s) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<std::int16_t>((x >> 16) & 0x3fff) - 0x2000;
    }
    return sound::Sound::fromSamples(std::move(s));
}

void MixOneSecond(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    sound::Mixer mixer;
    std::vector<sound::Channel> playing;
    for (int i = 0; i < channels; ++i) {
        // Sounds of different lengths, so loop ends fall anywhere in a buffer.
        playing.push_back(mixer.play(noise(20000 + 977 * i, i), 0.0, 1 << 30, 0.05));
    }
    constexpr int kBuffer = 1024;
    std::vector<float> out(kBuffer * 2);
    for (auto _ : state) {
        for (int done = 0; done < sound::Sound::kSampleRate; done += kBuffer) {
            mixer.mix(out.data(), std::min(kBuffer, sound::Sound::kSampleRate - done));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("per second of audio");
}

BENCHMARK(MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
