// A race level's world scrolled at cruising speed through a whole lap: the level's own art and
// file from the generated pack, the tiles recycled and refilled, the triggers fired, the
// background moving, and a screenshot every three seconds. What the race would do at the
// player's place (x 390) is stood in for: the start line's flag and the catapult are set off
// there.
#include <gtest/gtest.h>

#include "games/DragonRacer/RaceWorld.h"
#include "tests/scenarios/racer/racer_scene.h"

namespace {

constexpr double kPlayerX = 390;
constexpr double kFrame = 1.0 / 60;

class Lap : public racerscene::RacerScene, public ::testing::WithParamInterface<int> {
  protected:
    ~Lap() override {
        if (world_) world_->removeFromParent(true);
    }

    bool load(int level) {
        const std::string n = std::to_string(level);
        return RacerScene::load({"textures/1x/DragonRacer/LevelAssets_" + n,
                                 "RacerLevels/Level_" + n + ".xml",
                                 "textures/1x/DragonRacer/Globals", "particles/sheepPoof.pex",
                                 "particles/sheepPoof.png"});
    }

    std::shared_ptr<RaceWorld> world_;
};

TEST_P(Lap, ScrollsAWholeLap) {
    const int level = GetParam();
    if (h_.appDir().empty()) GTEST_SKIP() << "no generated pack";
    ASSERT_TRUE(load(level));
    world_ = RaceWorld::make(assets_, level, "Sablewing");
    ASSERT_TRUE(world_);
    root().addChild(world_);
    ASSERT_TRUE(world_->bg->built());

    int crossings = 0, catapults = 0, frame = 0, shots = 0;
    double widestGap = 0, narrowestStep = 1e9;
    auto atPlayer = [&](levelTile& tile) {
        if (!(kPlayerX > tile.x() && kPlayerX < tile.x() + world_->tileWidth)) return;
        if (tile.getFinishLine()) {
            tile.setFinishLine(false);
            ++crossings;
        }
        if (tile.getCatapult()) {
            tile.setCatapult(false);
            world_->catapult->launch();
            ++catapults;
        }
    };
    world_->addEventListener(gpu::events::kEnterFrame, [&](core::Event&) {
        world_->updateTiles(kFrame, atPlayer);
        world_->bg->Update(kFrame);
        const auto& tiles = world_->scrollingSprites;
        for (std::size_t i = 1; i < tiles.size(); ++i) {
            const double step = tiles[i]->x() - tiles[i - 1]->x();
            widestGap = std::max(widestGap, step - (tiles[i - 1]->tileWidth() - 30));
            narrowestStep = std::min(narrowestStep, step);
        }
    });
    // The lap ends when the start line comes round to the player again.
    const int maxFrames = 60 * 120;
    while (crossings < 2 && frame < maxFrames) {
        h_.frames(1);
        if (++frame % 180 == 0) {
            char name[64];
            std::snprintf(name, sizeof name, "level%d_%02d.png", level, ++shots);
            shot(name);
        }
    }
    EXPECT_EQ(crossings, 2) << "the start line came round once";
    EXPECT_EQ(catapults, 1) << "the catapult was set off once";
    // A lap of k tiles at 525 units a second.
    const double lapSeconds = world_->lastTile * 570.0 / 525;
    EXPECT_NEAR(frame / 60.0, lapSeconds, 1.5);
    EXPECT_DOUBLE_EQ(widestGap, 0) << "neighbouring floors always overlap by 30";
    EXPECT_DOUBLE_EQ(narrowestStep, 570);
    EXPECT_EQ(world_->refusedPlacements(), 0) << "the pools held every tile's objects";
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    shot("level" + std::to_string(level) + "_end.png");
}

INSTANTIATE_TEST_SUITE_P(WorldLap, Lap, ::testing::Values(1, 2));

}  // namespace
