// The target game's ship stage with ten figures up and animating, the dragon firing every
// tenth frame and the praise particles streaming: the whole headless frame (tweens, frame
// clock, the skeletal clock, the draw at 1366 × 768 on the software renderer) against the
// same frame with the figures hidden; and the ten figures' update and draw through their
// armatures against the very quads they draw, recorded beforehand and drawn straight.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/target/ship_scene.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/painter.h"
#include "platform/gpu/quad.h"
#include "platform/host/runtime.h"
#include "platform/skeleton/armature_display.h"

namespace {

constexpr int kFrames = 240;

using shipbench::Ship;

Ship& ship() {
    static Ship s;
    return s;
}

void BM_ShipFrame(benchmark::State& state) {
    Ship& s = ship();
    for (auto _ : state) s.frame();
}
BENCHMARK(BM_ShipFrame)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void BM_ShipFrameFiguresHidden(benchmark::State& state) {
    Ship& s = ship();
    for (const auto& f : s.game->spriteArray) f->setVisible(false);
    for (auto _ : state) s.frame();
    for (const auto& f : s.game->armatureVector)
        f->sprite()->setVisible(f->isDragon() || (f->state() != "idle" && f->state() != "idle2"));
}
BENCHMARK(BM_ShipFrameFiguresHidden)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

// The drawing alone: the ship's display tree drawn into a canvas, nothing advanced (after
// a second of frames, so that the figures are up).
void BM_ShipDrawOnly(benchmark::State& state) {
    Ship& s = ship();
    for (int i = 0; i < 60; ++i) s.frame();
    std::vector<std::uint32_t> pixels(1366 * 768);
    gpu::SoftwareCanvas canvas;
    for (auto _ : state) {
        canvas.attach(pixels.data(), 1366, 1366, 768);
        canvas.clearBeneathDrawing(0xFF000000u);
        gpu::DisplayLayer::current()->drawTree(canvas);
        canvas.detach();
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_ShipDrawOnly)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

struct Output {
    Output() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1366, 768, 32, SDL_PIXELFORMAT_XRGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Output() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void clear() const {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// The ten figures alone: their armatures advanced and drawn by the layer.
void BM_TenFiguresSkeletal(benchmark::State& state) {
    Ship& s = ship();
    Output out;
    gpu::DisplayLayer& layer = *gpu::DisplayLayer::current();
    auto holder = std::make_shared<gpu::Sprite>();
    std::vector<std::pair<gpu::DisplayObjectContainer*, gpu::DisplayObjectPtr>> home;
    for (const auto& f : s.figures) home.emplace_back(f->sprite()->parent(), f->sprite());
    for (const auto& f : s.figures) holder->addChild(f->sprite());
    layer.root()->setVisible(false);
    layer.stage()->addChild(holder);
    for (auto _ : state) {
        for (const auto& f : s.figures) {
            if (f->isComplete()) f->play(f->state() == "in2" ? "in2" : "in1");
            f->armature()->advanceTime(1.0 / 60);
        }
        out.clear();
        layer.drawTree(out.renderer);
        SDL_RenderFlush(out.renderer);
    }
    for (auto& [parent, sprite] : home) parent->addChild(sprite);
    holder->removeFromParent();
    layer.root()->setVisible(true);
}
BENCHMARK(BM_TenFiguresSkeletal)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

class RecordedQuads : public gpu::DisplayObject {
  public:
    struct Quad {
        std::shared_ptr<gpu::TextureSource> source;
        gpu::QuadVertex corners[4];
    };
    std::vector<std::vector<Quad>> frames;
    std::size_t frame = 0;
    void render(gpu::Painter& painter, const gpu::RenderState& state) override {
        for (const Quad& q : frames[frame % frames.size()])
            painter.drawQuad(q.source, q.corners, state.blend);
    }
};

// The reference: the quads the ten figures draw over the same frames, drawn straight.
void BM_TenFiguresSameQuadsDirectly(benchmark::State& state) {
    Ship& s = ship();
    Output out;
    gpu::DisplayLayer& layer = *gpu::DisplayLayer::current();
    auto quads = std::make_shared<RecordedQuads>();
    for (int f = 0; f < kFrames; ++f) {
        auto& frame = quads->frames.emplace_back();
        for (const auto& fig : s.figures) {
            if (fig->isComplete()) fig->play(fig->state() == "in2" ? "in2" : "in1");
            fig->armature()->advanceTime(1.0 / 60);
            const gpu::Matrix place = fig->sprite()->getTransformationMatrix(nullptr);
            for (const auto& part : fig->armature()->display()->parts()) {
                if (!part.texture || !part.shown) continue;
                const gpu::Matrix m = part.matrix.concat(place);
                const gpu::Rect& r = part.rect;
                const gpu::Rect& uv = part.texture->region();
                RecordedQuads::Quad q;
                q.source = part.texture->source();
                const double px[4] = {r.x, r.right(), r.x, r.right()};
                const double py[4] = {r.y, r.y, r.bottom(), r.bottom()};
                const double pu[4] = {uv.x, uv.right(), uv.x, uv.right()};
                const double pv[4] = {uv.y, uv.y, uv.bottom(), uv.bottom()};
                for (int i = 0; i < 4; ++i) {
                    const gpu::Point p = m.apply(px[i], py[i]);
                    q.corners[i] = {static_cast<float>(p.x),
                                    static_cast<float>(p.y),
                                    static_cast<float>(pu[i]),
                                    static_cast<float>(pv[i]),
                                    255,
                                    255,
                                    255,
                                    255};
                }
                frame.push_back(q);
            }
        }
    }
    layer.root()->setVisible(false);
    layer.stage()->addChild(quads);
    for (auto _ : state) {
        out.clear();
        layer.drawTree(out.renderer);
        SDL_RenderFlush(out.renderer);
        ++quads->frame;
    }
    quads->removeFromParent();
    layer.root()->setVisible(true);
}
BENCHMARK(BM_TenFiguresSameQuadsDirectly)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace

BENCHMARK_MAIN();
