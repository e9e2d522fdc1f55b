// Cost of one engine step with many running tweens (a frame budget is 16.7 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/clock.h"
#include "platform/tween/tweener.h"
#include "platform/tween/value_target.h"

namespace {

void StepRunningTweens(benchmark::State& state) {
    auto& tweener = tween::Tweener::instance();
    std::vector<double> values(static_cast<std::size_t>(state.range(0)));
    std::vector<std::shared_ptr<tween::ValueTarget>> targets;
    for (auto& v : values) {
        targets.push_back(tween::ValueTarget::make(
            "x", [&v] { return v; }, [&v](double x) { v = x; }));
        tweener.to(targets.back(), 1.0, {{"x", 100.0}},
                   {.ease = "elasticOut", .repeat = -1, .yoyo = true});
    }
    for (auto _ : state) {
        // Advance the engine's clock by hand: one frame per step.
        core::VirtualClock::instance().advanceFrame();
        tweener.step();
    }
    benchmark::DoNotOptimize(values.data());
    tweener.killAll();
}

BENCHMARK(StepRunningTweens)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Tweens and delayed calls started, run to their end and removed, as a scrolling world's
// pooled objects do on every placement: one iteration starts 20 of them (a weak callback
// each) and steps until all are done.
void StartAndFinishTweens(benchmark::State& state) {
    auto& tweener = tween::Tweener::instance();
    std::vector<double> values(10);
    std::vector<std::shared_ptr<tween::ValueTarget>> targets;
    for (auto& v : values) {
        targets.push_back(tween::ValueTarget::make(
            "x", [&v] { return v; }, [&v](double x) { v = x; }));
    }
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> weak = token;
    for (auto _ : state) {
        for (const auto& target : targets) {
            tweener.to(target, 0.05, {{"x", 100.0}},
                       {.repeat = 1, .yoyo = true, .onComplete = [weak] {
                            if (auto t = weak.lock()) ++*t;
                        }});
            tweener.delayedCall(0.05, [weak] {
                if (auto t = weak.lock()) ++*t;
            });
        }
        for (int frame = 0; frame < 6; ++frame) {
            core::VirtualClock::instance().advanceFrame();
            tweener.step();
        }
    }
    benchmark::DoNotOptimize(*token);
    tweener.killAll();
}

BENCHMARK(StartAndFinishTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
