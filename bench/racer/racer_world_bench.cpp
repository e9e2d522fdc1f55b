// Level 2's race world at top speed (16, 800 units a second) on a lap whose tiles are all
// full (spikes, falling spikes, pillars, trees, statues, sheep on the ground and on the rope,
// boosts, the boat and the boulder), with the background and the poof's particles: the whole
// frame (tweens, frame clock, the scroll, the background, the draw at 1366 × 768 on the
// software renderer) against the same frame with an empty stage, and the heap allocations per
// frame after a first lap; and the drawing alone on the canvas against SDL's renderer.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/racer/counting_new.h"
#include "bench/racer/full_lap_scene.h"
#include "platform/gpu/software_canvas.h"
#include "platform/host/runtime.h"

namespace {

using racerbench::allocations;

void BM_Level2FullAtTopSpeed(benchmark::State& state) {
    racerbench::FullLapScene scene;
    scene.allocationCount = &allocations;
    if (!scene.loadLevel2()) {
        state.SkipWithError("no generated pack");
        return;
    }
    scene.harness.frames(scene.lapFrames());  // the first lap
    long long frames = 0, framesAllocating = 0;
    const long long before = allocations();
    scene.updateSeconds = 0;
    scene.framesFilling = 0;
    for (auto _ : state) {
        const long long start = allocations();
        scene.frame();
        framesAllocating += allocations() != start;
        ++frames;
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(allocations() - before) / static_cast<double>(frames);
    state.counters["framesAllocating%"] =
        100.0 * static_cast<double>(framesAllocating) / static_cast<double>(frames);
    state.counters["refused"] = scene.world->refusedPlacements();
    state.counters["updateMs"] = 1000 * scene.updateSeconds / static_cast<double>(frames);
    state.counters["framesScrollAllocating%"] =
        100.0 * static_cast<double>(scene.framesFilling) / static_cast<double>(frames);
    state.counters["scrollAllocsPerFrame"] = static_cast<double>(scene.stepAllocations) /
                                             static_cast<double>(frames + scene.lapFrames());
    state.counters["bgAllocsPerFrame"] = static_cast<double>(scene.backgroundAllocations) /
                                         static_cast<double>(frames + scene.lapFrames());
}
BENCHMARK(BM_Level2FullAtTopSpeed)->Unit(benchmark::kMillisecond)->MinTime(5);

// The drawing alone, of the same world held still after its first lap: onto a canvas, as the
// software renderer's frame is drawn, and through SDL's renderer into a target texture
// (SDL_RenderGeometry and copies: how the frame was drawn before the canvas).
void BM_Level2DrawOnCanvas(benchmark::State& state) {
    racerbench::FullLapScene scene;
    if (!scene.loadLevel2()) {
        state.SkipWithError("no generated pack");
        return;
    }
    scene.harness.frames(scene.lapFrames());
    std::vector<std::uint32_t> pixels(1366 * 768);
    gpu::SoftwareCanvas canvas;
    canvas.attach(pixels.data(), 1366, 1366, 768);
    for (auto _ : state) {
        canvas.clear(0xFF000000u);
        scene.layer->drawTree(canvas);
    }
}
BENCHMARK(BM_Level2DrawOnCanvas)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Level2DrawThroughSdl(benchmark::State& state) {
    racerbench::FullLapScene scene;
    if (!scene.loadLevel2()) {
        state.SkipWithError("no generated pack");
        return;
    }
    scene.harness.frames(scene.lapFrames());
    SDL_Renderer* renderer = host::Runtime::instance().renderer();
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1366, 768);
    SDL_SetRenderTarget(renderer, target);
    scene.layer->drawTree(renderer);  // the textures' first upload, not timed
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        scene.layer->drawTree(renderer);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
}
BENCHMARK(BM_Level2DrawThroughSdl)->Unit(benchmark::kMillisecond)->MinTime(2);

// The reference: the same frame loop and draw of an empty 1366 × 768 stage.
void BM_EmptyStageFrame(benchmark::State& state) {
    racerbench::FullLapScene scene;
    long long frames = 0;
    const long long before = allocations();
    for (auto _ : state) {
        scene.frame();
        ++frames;
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_EmptyStageFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
