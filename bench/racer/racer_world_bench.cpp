// Level 2's race world at top speed (16, 800 units a second) on a lap whose tiles are all
// full (spikes, falling spikes, pillars, trees, statues, sheep on the ground and on the rope,
// boosts, the boat and the boulder), with the background and the poof's particles: the whole
// frame (tweens, frame clock, the scroll, the background, the draw at 1366 × 768 on the
// software renderer) against the same frame with an empty stage, and the heap allocations per
// frame after a first lap.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include "Zentrova.h"
#include "games/DragonRacer/RaceWorld.h"
#include "platform/assets/load_pump.h"
#include "platform/assets/xml.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "tests/support/harness.h"

namespace {
std::atomic<long long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The counting operator new takes its memory from malloc, so free is the matching release
// (GCC cannot see that through the replacement).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Five full tiles, repeated: together they take as much of each pool as five tiles in a row
// may (three sheep, one rope, the boulder, a pillar of each type, three spike rows...).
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
        if (world) world->removeFromParent(true);
        world.reset();
        layer.reset();
    }
    bool loadLevel2() {
        assets = std::make_shared<assets::AssetSet>();
        for (const char* entry :
             {"textures/1x/DragonRacer/LevelAssets_2", "textures/1x/DragonRacer/Globals",
              "particles/sheepPoof.pex", "particles/sheepPoof.png"})
            assets->enqueue(entry);
        bool done = false;
        assets->loadQueue([&](double ratio) { done = ratio >= 1; });
        for (int frame = 0; frame < 3600 && !done; ++frame) {
            assets::waitForLoadActivity(2);
            harness.frames(1);
        }
        if (!done) return false;
        world = RaceWorld::make(assets, 2, "Sablewing", assets::parseXml(fullLevel()));
        if (!world) return false;
        std::static_pointer_cast<gpu::Sprite>(layer->root())->addChild(world);
        world->scrollSpeed = RaceWorld::MAX_SPEED;
        world->sheepPoofParticles->start();  // the poof emits all the time here
        world->addEventListener(gpu::events::kEnterFrame, [this](core::Event&) {
            const long long a = gAllocations.load();
            const auto t0 = std::chrono::steady_clock::now();
            world->updateTiles(1.0 / 60);
            const long long b = gAllocations.load();
            world->bg->Update(1.0 / 60);
            updateSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            stepAllocations += b - a;
            framesFilling += b != a;
            backgroundAllocations += gAllocations.load() - b;
        });
        return true;
    }
    // Frames for one lap at top speed.
    int lapFrames() const {
        return static_cast<int>(world->lastTile * world->tileWidth / (RaceWorld::MAX_SPEED * 50) *
                                60) +
               1;
    }

    testsupport::Harness harness;
    std::unique_ptr<gpu::DisplayLayer> layer;
    std::shared_ptr<assets::AssetSet> assets;
    std::shared_ptr<RaceWorld> world;
    long long stepAllocations = 0, backgroundAllocations = 0, framesFilling = 0;
    double updateSeconds = 0;
};

void BM_Level2FullAtTopSpeed(benchmark::State& state) {
    Scene scene;
    if (scene.harness.appDir().empty() || !scene.loadLevel2()) {
        state.SkipWithError("no generated pack");
        return;
    }
    scene.harness.frames(scene.lapFrames());  // the first lap
    long long frames = 0, framesAllocating = 0;
    const long long before = gAllocations.load();
    scene.updateSeconds = 0;
    scene.framesFilling = 0;
    for (auto _ : state) {
        const long long start = gAllocations.load();
        scene.harness.frames(1);
        framesAllocating += gAllocations.load() != start;
        ++frames;
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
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

// The reference: the same frame loop and draw of an empty 1366 × 768 stage.
void BM_EmptyStageFrame(benchmark::State& state) {
    Scene scene;
    long long frames = 0;
    const long long before = gAllocations.load();
    for (auto _ : state) {
        scene.harness.frames(1);
        ++frames;
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_EmptyStageFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
