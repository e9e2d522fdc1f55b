/*
 * Builds a race world on a made-up level and measures what its step costs, without booting the
 * application. The constructor sets up the harness and the display layer, and loadLevel2 then
 * loads the art, parses the level text and puts the world on the stage. From there each frame
 * raises an event whose listener moves the world and adds to the public counters. A caller that
 * wants allocation counts sets allocationCount before running frames, and lapFrames may be called
 * only after loadLevel2 has succeeded.
 */
#include "bench/racer/full_lap_scene.h"

#include <chrono>

#include "Zentrova.h"
#include "platform/assets/load_pump.h"
#include "platform/assets/xml.h"
#include "platform/host/host.h"
#include "platform/host/runtime.h"

namespace racerbench {

namespace {
// The order matters: because the cycle repeats unchanged, five tiles in a row after the start tile
// hold each of these once, wherever the run begins, for example the third, fourth, fifth, first
// and second. A change to one tile therefore changes the load on the pools along the whole lap.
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
}  // namespace

std::string fullLevel() {
    std::string text =
        R"(<Tiles><tile type="lowLand" point="-1"><tileObjects>base</tileObjects></tile>)";
    // Seven rounds of five tiles and the start tile make 36 tiles.
    for (int lap = 0; lap < 7; ++lap)
        for (const char* tile : kCycle) text += tile;
    return text + "</Tiles>";
}

bool loadEntries(testsupport::Harness& harness, assets::AssetSet& set,
                 std::initializer_list<const char*> entries) {
    for (const char* entry : entries) set.enqueue(entry);
    bool done = false;
    // The callback only notes that the ratio has reached 1; the loop below runs the frames during
    // which loading moves on.
    set.loadQueue([&](double ratio) { done = ratio >= 1; });
    for (int frame = 0; frame < 3600 && !done; ++frame) {
        assets::waitForLoadActivity(2);
        harness.frames(1);
    }
    return done;
}

FullLapScene::FullLapScene()
    : harness(testsupport::HarnessOptions{
          .device = "desktop", .appDir = {}, .args = {"--window", "1366x768"}, .boot = false}) {
    auto& runtime = host::Runtime::instance();
    // The visible edges are set from the runtime's screen size, which exists only once the harness
    // has been built.
    Zentrova::setVisibleEdges(runtime.screenWidth(), runtime.screenHeight());
    layer = std::make_unique<gpu::DisplayLayer>([] { return std::make_shared<gpu::Sprite>(); });
    layer->start();
    harness.frames(1);
}

FullLapScene::~FullLapScene() {
    // The world is null when loadLevel2 was not called or failed early. Its listener holds `this`,
    // so it leaves the stage here, while the scene's members still exist.
    if (world) world->removeFromParent(true);
    world.reset();
    layer.reset();
}

bool FullLapScene::loadLevel2() {
    if (harness.appDir().empty()) return false;
    assets = std::make_shared<assets::AssetSet>();
    if (!loadEntries(harness, *assets,
                     {"textures/1x/DragonRacer/LevelAssets_2", "textures/1x/DragonRacer/Globals",
                      "particles/sheepPoof.pex", "particles/sheepPoof.png"}))
        return false;
    world = RaceWorld::make(assets, 2, "Sablewing", assets::parseXml(fullLevel()));
    if (!world) return false;
    std::static_pointer_cast<gpu::Sprite>(layer->root())->addChild(world);
    world->scrollSpeed = RaceWorld::MAX_SPEED;
    world->sheepPoofParticles->start();  // the poof emits all the time here
    world->addEventListener(gpu::events::kEnterFrame, [this](core::Event&) {
        // Three readings split the allocations between the two calls. With 100, 103 and 104, the
        // step gets 3, the background gets 1, and the frame counts as one that allocated in
        // updateTiles. Without a counter all readings are 0 and the totals stay put.
        const long long a = allocationCount ? allocationCount() : 0;
        const auto t0 = std::chrono::steady_clock::now();
        // The step is a fixed sixtieth of a second, so the distance covered depends on the number
        // of frames and not on how fast they run.
        world->updateTiles(1.0 / 60);
        const long long b = allocationCount ? allocationCount() : 0;
        world->bg->Update(1.0 / 60);
        // The time covers both updates together, unlike the allocation counts.
        updateSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        stepAllocations += b - a;
        framesFilling += b != a;
        backgroundAllocations += (allocationCount ? allocationCount() : 0) - b;
    });
    return true;
}

void FullLapScene::frame() {
    harness.host().step();
}

int FullLapScene::lapFrames() const {
    // Lap length divided by units per second, times 60 frames. A length of 9000 at a MAX_SPEED of
    // 10 would give 9000 / 500 * 60 = 1080, and the added frame makes 1081, which also covers the
    // fraction the cast drops.
    return static_cast<int>(world->lastTile * world->tileWidth / (RaceWorld::MAX_SPEED * 50) * 60) +
           1;
}

}  // namespace racerbench
