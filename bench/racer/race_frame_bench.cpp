// A race frame on level 2 as the child sees it: the world with every tile full, the player's
// dragon climbing and sinking, the three rivals, the position markers of the rivals out of
// sight, the HUD and the poof's particles emitting all the time; the whole headless frame
// (tweens, frame clock, the race step with its collision pass, the draw at 1366 × 768 on the
// software renderer) against the same frame loop with an empty stage.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Zentrova.h"
#include "games/DragonRacer/Race.h"
#include "platform/assets/load_pump.h"
#include "platform/assets/xml.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "tests/support/harness.h"

namespace {

// Five full tiles, repeated (as many of each pool as five tiles in a row may take).
const char* kCycle[] = {
    R"(<tile type="water" point="200"><tileObjects>pillars,sheep,speedBoost</tileObjects>
       <pillarType2>1</pillarType2><pillar2Y>300</pillar2Y><pillarType1>2</pillarType1><pillar1Y>350</pillar1Y>
       <sheepPosition>272</sheepPosition><speedBoostPosition>2</speedBoostPosition></tile>)",
    R"(<tile type="land" point="400"><tileObjects>spikes,fallingSpike,sheep,statue</tileObjects>
       <spikeY>ceiling</spikeY><spikeType>bunch</spikeType><spikeSpeed>1</spikeSpeed>
       <sheepPositionX>left</sheepPositionX><sheepPosition>ground</sheepPosition><statueType>0</statueType></tile>)",
    R"(<tile type="hole" point="150"><tileObjects>pillar,tree,spikes</tileObjects><pillarType>3</pillarType>
       <pillarPosition>320</pillarPosition><treeType>1</treeType><treePositionY>pillar</treePositionY>
       <spikeY>floor</spikeY></tile>)",
    R"(<tile type="land" point="300"><tileObjects>boulder,fallingSpike,sheep,statue,tree</tileObjects>
       <boulderPosition>562</boulderPosition><spikeSpeed>1.5</spikeSpeed><sheepPosition>300</sheepPosition>
       <rope>true</rope><statueType>1</statueType><statuePositionX>right</statuePositionX><treeType>0</treeType>
       <treePositionX>left</treePositionX></tile>)",
    R"(<tile type="water" point="250"><tileObjects>boat,spikes,speedBoost,tree</tileObjects>
       <spikeY>both</spikeY><spikeType>single</spikeType><speedBoostPosition>0</speedBoostPosition>
       <treeType>2</treeType></tile>)",
};

std::string fullLevel() {
    std::string text =
        R"(<Tiles><tile type="lowLand" point="-1"><tileObjects>base</tileObjects></tile>)";
    for (int lap = 0; lap < 7; ++lap)
        for (const char* tile : kCycle) text += tile;
    return text + "</Tiles>";
}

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
        for (const char* entry : {"textures/1x/DragonRacer/LevelAssets_2",
                                  "textures/1x/DragonRacer/Characters/Sablewing",
                                  "textures/1x/DragonRacer/EnemyDragons",
                                  "textures/1x/DragonRacer/Globals", "textures/1x/DragonRacer/HUD",
                                  "particles/sheepPoof.pex", "particles/sheepPoof.png", "fonts"})
            assets->enqueue(entry);
        bool done = false;
        assets->loadQueue([&](double ratio) { done = ratio >= 1; });
        for (int n = 0; n < 3600 && !done; ++n) {
            assets::waitForLoadActivity(2);
            harness.frames(1);
        }
        if (!done) return false;
        assets->addXml("Level_2", assets::parseXml(fullLevel()));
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
    for (auto _ : state) {
        scene.harness.frames(1);
        for (const auto& marker : scene.race->positionMarkers) markersShown += marker->visible();
    }
    state.counters["markersShown"] =
        static_cast<double>(markersShown) / static_cast<double>(state.iterations());
    state.counters["lap"] = scene.race->currentLap;
}
// 20 s of race, well inside the first of its three laps.
BENCHMARK(BM_Level2RaceFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

// The reference: the same frame loop and draw of an empty 1366 × 768 stage.
void BM_EmptyStageFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.harness.frames(1);
}
BENCHMARK(BM_EmptyStageFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
