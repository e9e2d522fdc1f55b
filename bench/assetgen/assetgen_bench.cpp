// Generation time of the whole stand-in pack (the goal: well under 30 s on 8 cores), and of its
// heaviest pieces.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "tools/assetgen/src/atlas.h"
#include "tools/assetgen/src/draw.h"
#include "tools/assetgen/src/generator.h"
#include "tools/assetgen/src/synth.h"

namespace {

// Splits ASSETGEN_FONTS at each '|' and every entry at its first two '=' signs: "a=b=c" registers
// "a", "b" and "c", and a further '=' stays in the third part. The static flag makes later calls
// do nothing, since the library may run a benchmark function more than once.
void registerFonts() {
    static bool done = false;
    if (done) return;
    std::stringstream list(ASSETGEN_FONTS);
    std::string spec;
    while (std::getline(list, spec, '|')) {
        const auto a = spec.find('='), b = spec.find('=', a + 1);
        assetgen::registerFont(spec.substr(0, a), spec.substr(a + 1, b - a - 1),
                               spec.substr(b + 1));
    }
    done = true;
}

// The benchmark's argument is the number of threads. The output folder is removed only after the
// timed loop.
void BM_GenerateWholePack(benchmark::State& state) {
    registerFonts();
    const auto out = std::filesystem::temp_directory_path() / "assetgen_bench_pack";
    for (auto _ : state) {
        assetgen::GenerateOptions options;
        options.threads = static_cast<unsigned>(state.range(0));
        options.targets = {{std::string(ASSETGEN_MANIFESTS) + "/pack", out.string()}};
        const auto result = assetgen::generate(options);
        if (!result.ok) state.SkipWithError("generation failed");
    }
    std::filesystem::remove_all(out);
}
// Real time is measured because the CPU time of the calling thread would leave out work done on
// other threads.
BENCHMARK(BM_GenerateWholePack)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The recipe is parsed before the loop, so only the synthesis is timed. Read as fractions of a
// whole note, each voice fills the 8 bars: 8 x 1/1, 16 x 4/8 and 8 x 4/4.
void BM_SynthesiseMusicLoop(benchmark::State& state) {
    const auto recipe = nlohmann::json::parse(R"({"bpm": 120, "bars": 8, "loop": true, "voices": [
        {"wave": "saw", "detune": 10, "repeat": 8, "notes": "C4+E4+G4/1"},
        {"wave": "pluck", "repeat": 16, "notes": "C5/8 E5/8 G5/8 C6/8"},
        {"wave": "kick", "repeat": 8, "notes": "x/4 x/4 x/4 x/4"}]})");
    for (auto _ : state) benchmark::DoNotOptimize(assetgen::synthesise(recipe, 1));
}
BENCHMARK(BM_SynthesiseMusicLoop)->Unit(benchmark::kMillisecond);

// The 40 pictures differ in shape, so they do not fall into a plain grid: widths run from 60 to
// 255 in steps of 5, while heights cycle through seven values from 50 to 170.
void BM_PackAtlas(benchmark::State& state) {
    std::vector<assetgen::AtlasItem> items;
    for (int i = 0; i < 40; ++i)
        items.push_back({"p" + std::to_string(i), core::Image(60 + i * 5, 50 + (i % 7) * 20)});
    for (auto _ : state) benchmark::DoNotOptimize(assetgen::packAtlas(items));
}
BENCHMARK(BM_PackAtlas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
