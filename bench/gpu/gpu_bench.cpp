// 2,000 moving images from one atlas: the display layer's update plus render against a raw
// SDL_RenderGeometry loop drawing the same quads, both on the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/support/software_output.h"
#include "platform/core/random.h"
#include "platform/gpu/container.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/texture_atlas.h"
#include "platform/host/runtime.h"

namespace {

// Both benchmarks use this count, so they draw the same number of quads.
constexpr int kImages = 2000;

struct Mover {
    double x, y, vx, vy;
};

// Seeding again on each call gives both benchmarks the same starting places and speeds.
std::vector<Mover> makeMovers() {
    core::Random::instance().seed(3);
    std::vector<Mover> m(kImages);
    for (auto& o : m) {
        // The limits leave room for a 32-pixel image: 1334 + 32 = 1366 and 736 + 32 = 768. Braces
        // evaluate from left to right, so the random numbers are drawn in a fixed order.
        o = {core::Random::instance().uniform(0, 1334), core::Random::instance().uniform(0, 736),
             core::Random::instance().uniform(-3, 3), core::Random::instance().uniform(-3, 3)};
    }
    return m;
}

// A mover may pass an edge by less than one step before it turns: from x = 1333 at speed 3 it
// reaches 1336, its speed becomes -3, and the next step brings it back to 1333.
void step(Mover& o) {
    o.x += o.vx;
    o.y += o.vy;
    if (o.x < 0 || o.x > 1334) o.vx = -o.vx;
    if (o.y < 0 || o.y > 736) o.vy = -o.vy;
}

void BM_DisplayLayer(benchmark::State& state) {
    benchsupport::SoftwareOutput out;
    auto atlas = benchsupport::gradientAtlas("s", 32, 32);
    auto movers = makeMovers();
    {
        // The layer and the images end with this block, while the atlas and the renderer still
        // exist.
        gpu::DisplayLayer layer;
        layer.start();
        std::vector<std::shared_ptr<gpu::Image>> images;
        for (int i = 0; i < kImages; ++i) {
            // Neighbouring images use different pictures of the same atlas, in the order s0 to s3,
            // so they share one texture source.
            images.push_back(layer.stage()->addChild(
                std::make_shared<gpu::Image>(atlas->getTexture("s" + std::to_string(i % 4)))));
        }
        for (auto _ : state) {
            for (int i = 0; i < kImages; ++i) {
                step(movers[i]);
                images[i]->setPosition(movers[i].x, movers[i].y);
            }
            SDL_SetRenderDrawColor(out.renderer, 0, 0, 0, 255);
            SDL_RenderClear(out.renderer);
            layer.drawTree(out.renderer);
            // SDL queues drawing commands; flushing here makes the rasterising happen inside the
            // timed iteration.
            SDL_RenderFlush(out.renderer);
        }
        state.counters["drawCalls"] = layer.lastDrawCalls();
    }
}
BENCHMARK(BM_DisplayLayer)->Unit(benchmark::kMillisecond);

void BM_RawGeometry(benchmark::State& state) {
    benchsupport::SoftwareOutput out;
    auto atlas = benchsupport::gradientAtlas("s", 32, 32);
    auto movers = makeMovers();
    const core::Image& px = atlas->texture()->source()->pixels();
    // The raw loop uploads the atlas pixels to a texture of its own, once, before the timing
    // starts.
    SDL_Texture* tex = SDL_CreateTexture(out.renderer, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, px.width, px.height);
    SDL_UpdateTexture(tex, nullptr, px.rgba.data(), px.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> v(kImages * 4);
    std::vector<int> idx;
    for (int i = 0; i < kImages; ++i) {
        // Corners 0 to 3 are top left, top right, bottom left and bottom right, making two
        // triangles per quad. Image 1 gets the indices 4, 5, 6, 5, 7, 6. They never change, so
        // they are built once.
        for (int q : {0, 1, 2, 1, 3, 2}) idx.push_back(i * 4 + q);
    }
    for (auto _ : state) {
        for (int i = 0; i < kImages; ++i) {
            step(movers[i]);
            float x = static_cast<float>(movers[i].x), y = static_cast<float>(movers[i].y);
            // Takes the atlas as four equal columns: image 6 uses column 2, so u runs from 0.5 to
            // 0.75.
            float u0 = static_cast<float>(i % 4) * 0.25f, u1 = u0 + 0.25f;
            SDL_Color c{255, 255, 255, 255};
            v[i * 4 + 0] = {{x, y}, c, {u0, 0}};
            v[i * 4 + 1] = {{x + 32, y}, c, {u1, 0}};
            v[i * 4 + 2] = {{x, y + 32}, c, {u0, 1}};
            v[i * 4 + 3] = {{x + 32, y + 32}, c, {u1, 1}};
        }
        SDL_SetRenderDrawColor(out.renderer, 0, 0, 0, 255);
        SDL_RenderClear(out.renderer);
        SDL_RenderGeometry(out.renderer, tex, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        SDL_RenderFlush(out.renderer);
    }
    // The texture belongs to the renderer in `out`, so it is destroyed before `out` goes.
    SDL_DestroyTexture(tex);
}
BENCHMARK(BM_RawGeometry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
