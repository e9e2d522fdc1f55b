// 50 armatures of 20 bones each, animating with cross-fades: the world clock's update, and
// update plus drawing through the GPU display layer, against the same quads of the same
// frames drawn straight through the layer's batcher, all on the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "bench/support/software_output.h"
#include "platform/gpu/container.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/painter.h"
#include "platform/host/runtime.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/world_clock.h"

namespace {

constexpr int kFigures = 50;
constexpr int kBones = 20;
constexpr double kFrame = 1.0 / 60;
// At 60 frames a second this is half a second, so a 0.2 s cross-fade (12 frames) is over before
// the same figure switches again.
constexpr int kSwitchEvery = 30;  // frames between a figure's animation switches
constexpr double kFade = 0.2;
// Both drawing runs show the same frames: the first 240 of the figures' animation.
constexpr int kFrames = 240;

// A tree of 20 bones (each hangs from bone (i - 1) / 2), one part per bone, and two looping
// animations that swing every bone.
nlohmann::json makeSkeleton() {
    using nlohmann::json;
    json bones = json::array(), slots = json::array(), swing = json::array(), sway = json::array();
    for (int i = 0; i < kBones; ++i) {
        json bone = {{"name", "b" + std::to_string(i)}, {"x", i == 0 ? 0 : 18}, {"rotation", 20}};
        // Integer division hangs bones 1 and 2 on bone 0 and bone 19 on bone 9; a parent has the
        // lower index, so it is in the array before its children.
        if (i > 0) bone["parent"] = "b" + std::to_string((i - 1) / 2);
        bones.push_back(bone);
        // The extra brace level makes the display an array of one object. Four part names are
        // shared by the 20 slots: s5 shows part1.
        slots.push_back({{"name", "s" + std::to_string(i)},
                         {"bone", "b" + std::to_string(i)},
                         {"display", {{{"part", "part" + std::to_string(i % 4)}}}}});
        // The swing widens with the index, from 10 for the root to 29 for bone 19. The first and
        // last keys are equal, so the loop closes without a jump.
        const double amp = 10 + i;
        swing.push_back({{"name", "b" + std::to_string(i)},
                         {"frame",
                          {{{"time", 0}, {"rotation", -amp}, {"ease", "sineInOut"}},
                           {{"time", 0.5}, {"rotation", amp}, {"ease", "sineInOut"}},
                           {{"time", 1}, {"rotation", -amp}}}}});
        sway.push_back({{"name", "b" + std::to_string(i)},
                        {"frame",
                         {{{"time", 0}, {"x", 0}, {"scaleX", 1}, {"ease", "quadInOut"}},
                          {{"time", 0.4}, {"x", 4}, {"scaleX", 1.2}, {"ease", "quadInOut"}},
                          {{"time", 0.8}, {"x", 0}, {"scaleX", 1}}}}});
    }
    return {{"name", "bench"},
            {"armature",
             {{{"name", "fig"},
               {"fadeTime", kFade},
               {"bone", bones},
               {"slot", slots},
               {"animation",
                {{{"name", "swing"}, {"duration", 1}, {"playTimes", 0}, {"bone", swing}},
                 {{"name", "sway"}, {"duration", 0.8}, {"playTimes", 0}, {"bone", sway}}}}}}}};
}

// Moves its figures by a fixed time step with no random input, so two instances stepped equally
// often reach the same pose; recordFrames() relies on that. With a null parent the armatures are
// still built and clocked but join no display tree.
struct Figures {
    explicit Figures(gpu::DisplayObjectContainer* parent) {
        factory.addSkeletonData(makeSkeleton(), "bench");
        factory.addTextureAtlas(benchsupport::gradientAtlas("part", 28, 20), "parts");
        for (int i = 0; i < kFigures; ++i) {
            auto fig = factory.buildArmature("fig");
            fig->display()->setPosition(60 + (i % 10) * 130, 100 + (i / 10) * 140);
            fig->gotoAndPlay(i % 2 ? "swing" : "sway", skeleton::kNoFade);
            if (parent) parent->addChild(fig->display());
            clock.add(fig);
            figures.push_back(fig);
        }
    }
    // One frame: some figures switch animation (with a cross-fade), then the clock moves.
    void step() {
        // A figure switches on the frames whose remainder by 30 equals its own: frame 0 takes
        // figures 0 and 30, frame 25 only figure 25. One or two switch per frame instead of 50 at
        // once.
        for (int i = frame % kSwitchEvery; i < kFigures; i += kSwitchEvery) {
            auto& fig = figures[static_cast<std::size_t>(i)];
            fig->gotoAndPlay(fig->lastAnimationName() == "swing" ? "sway" : "swing");
        }
        ++frame;
        clock.advanceTime(kFrame);
    }
    skeleton::Factory factory;
    skeleton::WorldClock clock;
    std::vector<skeleton::ArmaturePtr> figures;
    int frame = 0;
};

void BM_ArmatureUpdate(benchmark::State& state) {
    Figures figs(nullptr);
    for (auto _ : state) figs.step();
    state.counters["quads"] = static_cast<double>(kFigures * kBones);
}
BENCHMARK(BM_ArmatureUpdate)->Unit(benchmark::kMillisecond);

void BM_ArmatureUpdateAndDraw(benchmark::State& state) {
    benchsupport::SoftwareOutput out;
    {
        gpu::DisplayLayer layer;
        layer.start();
        Figures figs(layer.stage().get());
        for (auto _ : state) {
            figs.step();
            out.clear();
            layer.drawTree(out.renderer);
            // SDL may queue render commands; flushing makes the renderer do the work inside the
            // iteration that issued it.
            SDL_RenderFlush(out.renderer);
        }
        state.counters["drawCalls"] = layer.lastDrawCalls();
    }
}
// The count is fixed so that this run and the recorded one average over the same 240 frames,
// whatever the speed of either.
BENCHMARK(BM_ArmatureUpdateAndDraw)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

// The reference: the very quads the figures draw in the same frames, recorded beforehand
// and drawn by a display object of the same layer straight through its batcher.
class RecordedQuads : public gpu::DisplayObject {
  public:
    // Shares ownership of the texture source, because recordFrames() destroys its factory and
    // figures before the quads are drawn.
    struct Quad {
        std::shared_ptr<gpu::TextureSource> source;
        gpu::QuadVertex corners[4];
    };
    std::vector<std::vector<Quad>> frames;
    std::size_t frame = 0;

    // Needs at least one recorded frame, or the remainder divides by zero. The benchmark advances
    // the frame index after each draw; this method leaves it alone.
    void render(gpu::Painter& painter, const gpu::RenderState& state) override {
        for (const Quad& q : frames[frame % frames.size()]) {
            gpu::QuadVertex v[4];
            for (int i = 0; i < 4; ++i) {
                v[i] = q.corners[i];
                gpu::Point p = state.matrix.apply(v[i].x, v[i].y);
                v[i].x = static_cast<float>(p.x);
                v[i].y = static_cast<float>(p.y);
            }
            painter.drawQuad(q.source, v, state.blend);
        }
    }
};

std::vector<std::vector<RecordedQuads::Quad>> recordFrames() {
    std::vector<std::vector<RecordedQuads::Quad>> frames;
    auto holder = std::make_shared<gpu::Sprite>();
    Figures figs(holder.get());
    for (int f = 0; f < kFrames; ++f) {
        // Stepping comes before recording, as in the animated run, where the first picture already
        // shows the figures one step on.
        figs.step();
        auto& quads = frames.emplace_back();
        for (const auto& fig : figs.figures) {
            const gpu::Matrix place = fig->display()->transformationMatrix();
            for (const auto& part : fig->display()->parts()) {
                // Folds the figure's place into the part's matrix, so only the matrix passed to
                // render() is left to apply.
                const gpu::Matrix m = part.matrix.concat(place);
                const gpu::Rect& r = part.rect;
                const gpu::Rect& uv = part.texture->region();
                RecordedQuads::Quad q;
                q.source = part.texture->source();
                // Corners run top left, top right, bottom left, bottom right. The four arrays
                // share this order and must change together.
                const double px[4] = {r.x, r.right(), r.x, r.right()};
                const double py[4] = {r.y, r.y, r.bottom(), r.bottom()};
                const double pu[4] = {uv.x, uv.right(), uv.x, uv.right()};
                const double pv[4] = {uv.y, uv.y, uv.bottom(), uv.bottom()};
                for (int i = 0; i < 4; ++i) {
                    gpu::Point p = m.apply(px[i], py[i]);
                    q.corners[i] = {static_cast<float>(p.x),
                                    static_cast<float>(p.y),
                                    static_cast<float>(pu[i]),
                                    static_cast<float>(pv[i]),
                                    255,
                                    255,
                                    255,
                                    255};
                }
                quads.push_back(q);
            }
        }
    }
    return frames;
}

// Recording finishes before the loop and is not timed. The loop clears, draws and flushes like
// BM_ArmatureUpdateAndDraw but never steps, so the gap between the two is the cost of animating
// and of turning armatures into quads.
void BM_SameQuadsDrawnDirectly(benchmark::State& state) {
    benchsupport::SoftwareOutput out;
    {
        gpu::DisplayLayer layer;
        layer.start();
        auto quads = layer.stage()->addChild(std::make_shared<RecordedQuads>());
        quads->frames = recordFrames();
        for (auto _ : state) {
            out.clear();
            layer.drawTree(out.renderer);
            SDL_RenderFlush(out.renderer);
            ++quads->frame;
        }
        state.counters["drawCalls"] = layer.lastDrawCalls();
        state.counters["quads"] = static_cast<double>(quads->frames[0].size());
    }
}
BENCHMARK(BM_SameQuadsDrawnDirectly)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace

BENCHMARK_MAIN();
