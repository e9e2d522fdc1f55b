// A race frame on level 2 as the child sees it: the world with every tile full, the player's
// dragon climbing and sinking, the three rivals, the position markers of the rivals out of
// sight, the HUD and the poof's particles emitting all the time; the whole headless frame
// (tweens, frame clock, the race step with its collision pass, the draw at 1366 × 768 on the
// software renderer) against the same frame loop with an empty stage.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Zentrova.h"
#include "bench/racer/counting_new.h"
#include "bench/racer/full_lap_scene.h"
#include "games/DragonRacer/Race.h"
#include "platform/assets/xml.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/host.h"
#include "platform/host/runtime.h"
#include "tests/support/harness.h"

namespace {

struct Scene {
    Scene()
        : harness(testsupport::HarnessOptions{
              .device = "desktop", .appDir = {}, .args = {"--window", "1366x768"}, .boot = false}) {
        auto& runtime = host::Runtime::instance();
        Zentrova::setVisibleEdges(runtime.screenWidth(), runtime.screenHeight());
        layer = std::make_unique<gpu::DisplayLayer>([] { return std::make_shared<gpu::Sprite>(); });
        layer->start();
        harness.frames(1);
    }
    ~Scene() {
        if (race) {
            race->destroy();
            race->removeFromParent(true);
        }
        race.reset();
        layer.reset();
    }
    bool startRace() {
        assets = std::make_shared<assets::AssetSet>();
        if (!racerbench::loadEntries(
                harness, *assets,
                {"textures/1x/DragonRacer/LevelAssets_2",
                 "textures/1x/DragonRacer/Characters/Sablewing",
                 "textures/1x/DragonRacer/EnemyDragons", "textures/1x/DragonRacer/Globals",
                 "textures/1x/DragonRacer/HUD", "particles/sheepPoof.pex",
                 "particles/sheepPoof.png", "fonts"}))
            return false;
        assets->addXml("Level_2", assets::parseXml(racerbench::fullLevel()));
        race = Race::make(assets, 2, "Sablewing", sm);
        if (!race) return false;
        std::static_pointer_cast<gpu::Sprite>(layer->root())->addChild(race);
        race->setupStep();
        race->startGame();
        // One rival far ahead and one far behind, so that two markers show.
        race->cragpaw->setX(3000);
        race->embermaw->setX(-1500);
        race->world->sheepPoofParticles->start();
        race->addEventListener(gpu::events::kEnterFrame, [this](core::Event&) {
            if (++stepCount % 40 == 0) race->touchBegan(300);
            if (stepCount % 40 == 24) race->touchEnded();
        });
        return true;
    }

    testsupport::Harness harness;
    std::unique_ptr<gpu::DisplayLayer> layer;
    std::shared_ptr<assets::AssetSet> assets;
    sound::SoundManager sm;
    std::shared_ptr<Race> race;
    long long stepCount = 0;
};

void BM_Level2RaceFrame(benchmark::State& state) {
    Scene scene;
    if (scene.harness.appDir().empty() || !scene.startRace()) {
        state.SkipWithError("no generated pack");
        return;
    }
    scene.harness.frames(120);
    int markersShown = 0;
    long long framesAllocating = 0;
    const long long before = racerbench::allocations();
    for (auto _ : state) {
        const long long start = racerbench::allocations();
        scene.harness.host().step();  // as the run loop steps it (the script driver allocates)
        for (const auto& marker : scene.race->positionMarkers) markersShown += marker->visible();
        framesAllocating += racerbench::allocations() != start;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["markersShown"] = static_cast<double>(markersShown) / frames;
    state.counters["allocsPerFrame"] =
        static_cast<double>(racerbench::allocations() - before) / frames;
    state.counters["framesAllocating%"] = 100.0 * static_cast<double>(framesAllocating) / frames;
    state.counters["lap"] = scene.race->currentLap;
}
// 20 s of race, well inside the first of its three laps.
BENCHMARK(BM_Level2RaceFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

// The reference: the same frame loop and draw of an empty 1366 × 768 stage.
void BM_EmptyStageFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.harness.host().step();
}
BENCHMARK(BM_EmptyStageFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
