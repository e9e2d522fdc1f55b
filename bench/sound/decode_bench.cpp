// Refusing a sound file whose header declares an absurd format (45 channels at 989,877,794 Hz,
// the fuzzer's 98-byte find) against decoding a short ordinary WAV of the same size class.
// Goal: the refusal well under a second (it once took 10 s and 1.5 GB in the resampler), and
// no slower than the ordinary decode.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/core/log.h"
#include "platform/sound/sound.h"

namespace {

void put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i) & 0xFF));
}

std::vector<std::uint8_t> wav(std::uint32_t channels, std::uint32_t rate, std::uint32_t frames) {
    const std::uint32_t dataBytes = channels * frames;
    std::vector<std::uint8_t> b;
    for (char c : {'R', 'I', 'F', 'F'}) b.push_back(static_cast<std::uint8_t>(c));
    put(b, 36 + dataBytes, 4);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '})
        b.push_back(static_cast<std::uint8_t>(c));
    put(b, 16, 4);
    put(b, 1, 2);
    put(b, channels, 2);
    put(b, rate, 4);
    put(b, rate * channels, 4);
    put(b, channels, 2);
    put(b, 8, 2);
    for (char c : {'d', 'a', 't', 'a'}) b.push_back(static_cast<std::uint8_t>(c));
    put(b, dataBytes, 4);
    for (std::uint32_t i = 0; i < dataBytes; ++i)
        b.push_back(static_cast<std::uint8_t>(128 + i % 8));
    return b;
}

void BM_RefuseAbsurdHeader(benchmark::State& state) {
    core::Log::setEcho(false);
    std::vector<std::uint8_t> found = wav(45, 989877794, 1);
    found.resize(98, 0);
    for (auto _ : state) benchmark::DoNotOptimize(sound::Sound::decode(found, "found.wav"));
    core::Log::setEcho(true);
}

void BM_DecodeOrdinaryWav(benchmark::State& state) {
    const std::vector<std::uint8_t> ordinary = wav(1, 22050, 54);
    for (auto _ : state) benchmark::DoNotOptimize(sound::Sound::decode(ordinary, "ordinary.wav"));
}

BENCHMARK(BM_RefuseAbsurdHeader)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeOrdinaryWav)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
