// The row of five tiles: filling from the file, where each kind is placed, the pools taken
// first and rotated, recycling, the wrap, and the faults the world guards against.
#include <gtest/gtest.h>

#include <algorithm>

#include "games/DragonRacer/RaceWorld.h"
#include "platform/core/log.h"
#include "tests/app/racer/racer_fixture.h"

namespace {

using racertest::RacerFixture;

// A file of `tiles` written out, after a start tile.
std::string levelText(const std::vector<std::string>& tiles) {
    // The start tile is file tile 0, so the first entry of tiles becomes file tile 1 and lands in
    // slot 1 of the row. That is why the tests look for their first tile at index 1.
    std::string text =
        R"(<Tiles><tile type="lowLand" point="-1"><tileObjects>base</tileObjects></tile>)";
    for (const auto& t : tiles) text += t;
    return text + "</Tiles>";
}

// A tile without objects takes nothing from the pools, so it serves as filler that moves the file
// on without changing which piece comes next.
std::string plain(const std::string& type = "land") {
    return "<tile type=\"" + type + "\" point=\"200\"/>";
}

class World : public RacerFixture {
  protected:
    // Gives null when RaceWorld::make refuses the level; otherwise the world is on the stage,
    // where its tweens and clips can be watched through frames(). The level number matters because
    // ground kinds, pools and some heights differ between levels 1 and 2.
    std::shared_ptr<RaceWorld> build(const std::vector<std::string>& tiles, int level = 1) {
        auto world = RaceWorld::make(racertest::worldPictures(), level, "Sablewing",
                                     racertest::xmlDocument(levelText(tiles)));
        if (world) stage().addChild(world);
        return world;
    }
    // The index is the place in the row from left to right, not the file number. Once a tile has
    // been recycled the same index means another tile, so a test that scrolls must fetch it again
    // or hold a reference from before.
    levelTile& tile(RaceWorld& w, int i) {
        return *w.scrollingSprites[static_cast<std::size_t>(i)];
    }
    // Scrolls until the leftmost tile has been recycled once (at cruising speed).
    void scrollOneTile(RaceWorld& w) {
        // Recycling moves the front tile to the back, so a changed front means one tile was
        // refilled. A step covers 10.5 × 50 / 60 = 8.75 units, so a 600-wide tile starting at 0
        // needs 69 steps, and 600 is only a guard against looping for ever. The steps call
        // updateTiles directly, without running harness frames.
        const auto first = w.scrollingSprites.front();
        for (int i = 0; i < 600 && w.scrollingSprites.front() == first; ++i)
            w.updateTiles(1.0 / 60);
    }
    int errorsLogged() const { return errors_; }
    // The observer is in place before the test body, so errors logged while a world is being built
    // are counted too. It captures this, so TearDown has to remove it before the test object is
    // destroyed.
    void SetUp() override {
        observer_ = core::Log::addObserver([this](core::LogLevel level, std::string_view) {
            if (level == core::LogLevel::Error) ++errors_;
        });
    }
    void TearDown() override { core::Log::removeObserver(observer_); }

  private:
    int observer_ = 0;
    int errors_ = 0;
};

// The floor picture is 600 wide and neighbours share 30, which gives a step of 570 and tiles at 0,
// 570, 1140, 1710 and 2280.
TEST_F(World, TheFirstFiveTilesOverlapByThirtyFromTheLeftEdge) {
    auto w = build({plain(), plain(), plain(), plain(), plain(), plain()});
    ASSERT_TRUE(w);
    EXPECT_DOUBLE_EQ(w->tileWidth, 570);
    ASSERT_EQ(w->scrollingSprites.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(tile(*w, i).x(), i * 570) << i;
        EXPECT_DOUBLE_EQ(tile(*w, i).y(), 0) << i;
        EXPECT_EQ(tile(*w, i).getNum(), i);
        EXPECT_EQ(w->groundArray[static_cast<std::size_t>(i)]->name(),
                  "ground_" + std::to_string(i));
    }
    // tileNum is the next file tile to be read: 0 to 4 are in the row, so 5 comes next.
    EXPECT_EQ(w->tileNum, 5);
    // Slot 0 holds the start tile, whose "base" object raises the finish line flag.
    EXPECT_TRUE(tile(*w, 0).getFinishLine());
    EXPECT_DOUBLE_EQ(tile(*w, 1).height(), 768) << "a land tile reaches from the top to the bottom";
    // The background at the back, the start line behind every tile, the catapult in front.
    EXPECT_EQ(w->getChildIndex(w->bg.get()), 0);
    EXPECT_LT(w->getChildIndex(w->startLine.get()), w->getChildIndex(&tile(*w, 0)));
    EXPECT_GT(w->getChildIndex(w->catapult.get()), w->getChildIndex(&tile(*w, 4)));
    EXPECT_LT(w->getChildIndex(w->basket.get()), w->getChildIndex(w->net.get()));
    EXPECT_LT(w->getChildIndex(w->sheepParticles[2].get()), w->getChildIndex(w->net.get()));
}

TEST_F(World, GroundKindsAndTheRivalsHeight) {
    auto w = build({R"(<tile type="land" point="300.7"/>)", R"(<tile type="hole"/>)",
                    R"(<tile type="water" point="-1"/>)", R"(<tile type="Land" point="abc"/>)"});
    ASSERT_TRUE(w);
    // Slot 0 is the start tile and the four tiles under test follow in slots 1 to 4. A 160-high
    // floor on a 768-high stage has its top at 608, and low land lies 40 deeper. Without ground
    // the floor is hidden but keeps its y of 608, while getFloorY answers 768, the bottom of the
    // stage; callers that need a height must therefore ask getFloorY and not the floor itself.
    const struct {
        int slot;
        bool floorShown;
        double floorY, getFloorY;
        int point;
    } cases[] = {
        {0, true, 648, 648, -1},   // lowLand: a quarter of 160 lower
        {1, true, 608, 608, 300},  // land; 300.7 cut to 300
        {2, false, 608, 768, 0},   // hole; no point reads as 0
        {3, false, 608, 768, -1},  // water in level 1 is a hole
        {4, false, 608, 768, 0},   // "Land" is no ground kind
    };
    for (const auto& c : cases) {
        levelTile& t = tile(*w, c.slot);
        EXPECT_EQ(t.getFloor()->visible(), c.floorShown) << c.slot;
        EXPECT_DOUBLE_EQ(t.getFloor()->y(), c.floorY) << c.slot;
        EXPECT_DOUBLE_EQ(t.getFloorY(), c.getFloorY) << c.slot;
        EXPECT_EQ(t.getPoint(), c.point) << c.slot;
    }
}

// One tile of level text with the level it is built for and the place its first object must get,
// in the tile's own coordinates.
struct Placement {
    std::string tile;
    int level;
    std::string name;  // the kind placed on slot 1
    double x, y;
};

TEST_F(World, EachKindIsPlacedWhereTheRulesSay) {
    // Floor 600 × 160: the floor's top is at 608 on land and at 648 on low land.
    const std::vector<Placement> cases = {
        {R"(<tile type="hole"><tileObjects>pillar</tileObjects><pillarType>1</pillarType><pillarPosition>350.5</pillarPosition></tile>)",
         1, "pillar", 300, 350.5},
        {R"(<tile type="hole"><tileObjects>pillar</tileObjects><pillarPosition>400</pillarPosition><pillarPositionX>left</pillarPositionX></tile>)",
         1, "pillar", 300, 400},
        {R"(<tile type="land"><tileObjects>tree</tileObjects><treeType>0</treeType><treePositionX>left</treePositionX><treePositionY>ground</treePositionY></tile>)",
         1, "tree", 75, 608 - 190 + 25},
        {R"(<tile type="land"><tileObjects>tree</tileObjects><treeType>0</treeType><treePositionX>right</treePositionX></tile>)",
         1, "tree", 450, 443},
        {R"(<tile type="hole"><tileObjects>tree</tileObjects><treeType>1</treeType><treePositionY>pillar</treePositionY><pillarPosition>400</pillarPosition></tile>)",
         1, "tree", 300, 400 - 260 + 40},
        {R"(<tile type="lowLand"><tileObjects>statue</tileObjects><statueType>0</statueType></tile>)",
         1, "statue", 300, 648 - 250 + 30},
        {R"(<tile type="land"><tileObjects>statue</tileObjects><statueType>1</statueType><statuePositionX>right</statuePositionX><statuePositionY>500</statuePositionY></tile>)",
         1, "statue", 600 - 130, 500 - 230 + 30},
        {R"(<tile type="land"><tileObjects>statue</tileObjects><statueType>2</statueType><statuePositionX>left</statuePositionX><statuePositionY>ground</statuePositionY></tile>)",
         1, "statue", 0, 608 - 260 + 30},
        {R"(<tile type="land"><tileObjects>house</tileObjects><housePositionX>left</housePositionX></tile>)",
         1, "house", 150, 608 - 280 + 30},
        {R"(<tile type="land"><tileObjects>house</tileObjects><housePositionX>right</housePositionX></tile>)",
         1, "house", 450, 358},
        {R"(<tile type="hole"><tileObjects>boat</tileObjects></tile>)", 1, "boat", 300, 768 - 416},
        {R"(<tile type="land"><tileObjects>speedBoost</tileObjects><speedBoostPosition>2</speedBoostPosition></tile>)",
         1, "speedBoost", 0, 400},
        {R"(<tile type="hole"><tileObjects>shark</tileObjects></tile>)", 1, "shark", 225, 768},
        {R"(<tile type="land"><tileObjects>sheep</tileObjects><sheepPosition>ground</sheepPosition></tile>)",
         1, "Sheep", 300, 598},
        {R"(<tile type="land"><tileObjects>sheep</tileObjects><sheepPosition>ground</sheepPosition></tile>)",
         2, "Sheep", 300, 586},
        {R"(<tile type="land"><tileObjects>sheep</tileObjects><sheepPositionX>left</sheepPositionX><sheepPosition>300</sheepPosition><rope>TRUE</rope></tile>)",
         1, "Sheep", 90, 300},
        {R"(<tile type="land"><tileObjects>sheep</tileObjects><sheepPositionX>right</sheepPositionX></tile>)",
         1, "Sheep", 510, 0},
        {R"(<tile type="land"><tileObjects>spikes</tileObjects><spikeY>ceiling</spikeY></tile>)", 2,
         "spikes", 300, 0},
        {R"(<tile type="land"><tileObjects>fallingSpike</tileObjects></tile>)", 2, "fallingSpikes",
         300, 0},
        {R"(<tile type="land"><tileObjects>boulder</tileObjects><boulderPosition>540</boulderPosition></tile>)",
         2, "boulder", 85, 540},
    };
    for (const auto& c : cases) {
        auto w = build({c.tile}, c.level);
        ASSERT_TRUE(w) << c.tile;
        // Items are kept in placement order, so the front one is the kind the case names.
        const auto& items = tile(*w, 1).getTileItems();
        ASSERT_FALSE(items.empty()) << c.tile;
        const auto& object = items.front();
        EXPECT_EQ(object->name(), c.name) << c.tile;
        EXPECT_EQ(object->parent(), &tile(*w, 1)) << c.tile;
        EXPECT_DOUBLE_EQ(object->x(), c.x) << c.tile;
        EXPECT_DOUBLE_EQ(object->y(), c.y) << c.tile;
        // The world leaves the stage before the next case, so that worlds do not pile up there
        // while the table is worked through.
        w->removeFromParent(true);
    }
}

// An object goes in at child index 0 and pushes earlier ones forward; the boat goes in at index 1.
// With sheep, pillar, boat the children become sheep, then pillar and sheep, then pillar, boat and
// sheep, all in front of nothing but each other and behind the floor.
TEST_F(World, ObjectsGoBehindTheFloorExceptTheBoat) {
    auto w = build(
        {R"(<tile type="hole"><tileObjects>sheep,pillar,boat</tileObjects><pillarPosition>300</pillarPosition></tile>)"});
    levelTile& t = tile(*w, 1);
    const auto& items = t.getTileItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->name(), "Sheep") << "placement order";
    EXPECT_EQ(items[1]->name(), "pillar");
    EXPECT_EQ(t.getChildIndex(items[1].get()), 0) << "the latest at the very back";
    EXPECT_EQ(t.getChildIndex(items[2].get()), 1) << "the boat at depth index 1 in level 1";
    EXPECT_EQ(t.getChildIndex(items[0].get()), 2);
    EXPECT_LT(t.getChildIndex(items[0].get()), t.getChildIndex(t.getFloor().get()));
}

// The object list is split at commas and not trimmed, so " sheep" with its blank matches no kind
// and only the pillar is placed. An absent or unknown pillar type falls back to type 3, whereas an
// unknown tree or statue type places nothing at all.
TEST_F(World, PiecesWithBlanksPlaceNothingAndUnknownTypesFallBack) {
    auto w = build(
        {R"(<tile type="hole"><tileObjects>pillar, sheep</tileObjects></tile>)",
         R"(<tile type="land"><tileObjects>tree,statue,house</tileObjects><treeType>4</treeType><statueType>3</statueType></tile>)",
         R"(<tile type="hole"><tileObjects>pillar,pillars</tileObjects><pillarType>9</pillarType><pillarType2>2</pillarType2><pillarType1>1</pillarType1><pillar2Y>300</pillar2Y><pillar1Y>350</pillar1Y></tile>)"});
    const auto& first = tile(*w, 1).getTileItems();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(std::find(w->pillars3Array.begin(), w->pillars3Array.end(), first[0]) !=
                w->pillars3Array.end())
        << "no type: type 3";
    const auto& second = tile(*w, 2).getTileItems();
    ASSERT_EQ(second.size(), 1u) << "no tree of kind 4, no statue 3";
    EXPECT_EQ(second[0]->name(), "house");
    const auto& third = tile(*w, 3).getTileItems();
    ASSERT_EQ(third.size(), 3u);
    EXPECT_TRUE(std::find(w->pillars3Array.begin(), w->pillars3Array.end(), third[0]) !=
                w->pillars3Array.end());
    // The first tile's pillar went to the back of the type-3 pool, so the single pillar of the
    // third tile gets the other one.
    EXPECT_NE(third[0], first[0]) << "the pool rotated: the other type-3 pillar";
    // A "pillars" entry places two: first the one from pillarType2 at pillar2Y, then the one from
    // pillarType1 at pillar1Y. Since later objects go further back, the second ends up behind the
    // first.
    EXPECT_TRUE(std::find(w->pillars2Array.begin(), w->pillars2Array.end(), third[1]) !=
                w->pillars2Array.end());
    EXPECT_DOUBLE_EQ(third[1]->y(), 300) << "pillarType2 and pillar2Y first";
    EXPECT_TRUE(std::find(w->pillars1Array.begin(), w->pillars1Array.end(), third[2]) !=
                w->pillars1Array.end());
    EXPECT_DOUBLE_EQ(third[2]->y(), 350);
    EXPECT_LT(tile(*w, 3).getChildIndex(third[2].get()), tile(*w, 3).getChildIndex(third[1].get()))
        << "the second pillar is drawn behind the first";
}

// Which kinds exist depends on the level: spikes and boulders have no pool in level 1, sharks and
// houses none in level 2. Naming such a kind leaves the tile empty, and the shark flag must stay
// down too, or a jump would be triggered for a shark that was never placed.
TEST_F(World, KindsALevelHasNoPoolForPlaceNothing) {
    auto one = build(
        {R"(<tile type="land"><tileObjects>spikes,fallingSpike,boulder</tileObjects></tile>)"}, 1);
    EXPECT_TRUE(tile(*one, 1).getTileItems().empty());
    auto two = build({R"(<tile type="water"><tileObjects>shark,house</tileObjects></tile>)"}, 2);
    EXPECT_TRUE(tile(*two, 1).getTileItems().empty());
    EXPECT_FALSE(tile(*two, 1).getShark());
    // waterArray runs parallel to the row, so index 1 belongs to the tile in slot 1. In level 2
    // the water takes the place of the floor, which stays hidden.
    EXPECT_TRUE(two->waterArray[1]->visible()) << "level 2 shows its water";
    EXPECT_FALSE(tile(*two, 1).getFloor()->visible());
}

TEST_F(World, RopeSheepHangTenAboveTheirPlaceWithTheRopesEndThere) {
    auto w = build(
        {R"(<tile type="land"><tileObjects>sheep</tileObjects><sheepPosition>300</sheepPosition><rope>true</rope></tile>)"});
    levelTile& t = tile(*w, 1);
    auto sheep = std::static_pointer_cast<Sheep>(t.getTileItems().front());
    // The file's 300 is where the rope ends, and the sheep is raised by 10 from there.
    EXPECT_DOUBLE_EQ(sheep->y(), 290);
    EXPECT_TRUE(sheep->getOnRope());
    EXPECT_EQ(sheep->clip()->currentFrame(), 1);
    ASSERT_EQ(t.getRope(), w->rope);
    EXPECT_EQ(w->rope->parent(), &t);
    // 300 - 15 + 22.5 is 307.5, and the cut to a whole number gives 307. The rope is 420 high, so
    // for its lower end to be at 300 its y is -120, above the top of the stage.
    EXPECT_DOUBLE_EQ(w->rope->x(), 307) << "int(300 − 30/2 + 90/4)";
    EXPECT_DOUBLE_EQ(w->rope->y() + w->rope->height(), 300);
    EXPECT_EQ(t.getTileItems().size(), 1u) << "the rope is not an item";
    // Because the rope is not among the items, emptyTile has to detach it and clear the tile's
    // pointer separately; otherwise the world's one rope would stay on a tile that no longer uses
    // it.
    t.emptyTile();
    EXPECT_FALSE(w->rope->parent());
    EXPECT_FALSE(t.getRope());
}

// A placement takes the front sheep and moves it to the back. With three sheep, three placements
// bring the pool round to its first order, so the sheep at the front is the one placed longest ago
// and the likeliest to be free again.
TEST_F(World, PoolsAreTakenFirstAndRotated) {
    const std::string sheep =
        R"(<tile type="land"><tileObjects>sheep</tileObjects><sheepPosition>ground</sheepPosition></tile>)";
    auto w = build({sheep, sheep, sheep, plain(), plain(), plain(), sheep});
    // This has to be a copy, since later placements reorder the pool itself.
    const auto first = w->sheepArray;  // the order after three placements: A B C again
    EXPECT_EQ(tile(*w, 1).getTileItems()[0], first[0]);
    EXPECT_EQ(tile(*w, 2).getTileItems()[0], first[1]);
    EXPECT_EQ(tile(*w, 3).getTileItems()[0], first[2]);
    scrollOneTile(*w);  // file tile 5 (plain)
    scrollOneTile(*w);  // file tile 6 (plain), tile 1 emptied
    scrollOneTile(*w);  // file tile 7: the sheep placed longest ago comes back
    EXPECT_EQ(w->scrollingSprites.back()->getNum(), 7);
    EXPECT_EQ(w->scrollingSprites.back()->getTileItems()[0], first[0]);
    EXPECT_EQ(w->sheepArray.back(), first[0]);
}

// A bunch uses the first three boosts, at heights 0, 200 and 400, but leaves the pool's order
// alone. The next single boost therefore wants boosts[0] again, which works only because the
// bunch's tile is emptied before the new one is filled. Only the single boost moves it to the
// back.
TEST_F(World, AfterABunchTheNextBoostTakesTheFirstOfTheSameThree) {
    auto w = build(
        {R"(<tile type="land"><tileObjects>speedBoostBunch</tileObjects></tile>)", plain(), plain(),
         plain(), plain(),
         R"(<tile type="land"><tileObjects>speedBoost</tileObjects><speedBoostPosition>1</speedBoostPosition></tile>)"});
    const auto boosts = w->speedBoostsArray;
    const auto& bunch = tile(*w, 1).getTileItems();
    ASSERT_EQ(bunch.size(), 3u);
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(bunch[row], boosts[row]);
        EXPECT_DOUBLE_EQ(bunch[row]->y(), static_cast<double>(row) * 200);
    }
    EXPECT_EQ(w->speedBoostsArray, boosts) << "a bunch does not rotate the pool";
    // Switching the boost off here shows that placing it again turns it back on; a used boost
    // would otherwise come round dead.
    std::static_pointer_cast<SpeedBoost>(boosts[0])->setActive(false);
    scrollOneTile(*w);
    scrollOneTile(*w);  // file tile 6, the bunch's tile emptied first
    const auto& single = w->scrollingSprites.back()->getTileItems();
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0], boosts[0]);
    EXPECT_TRUE(std::static_pointer_cast<SpeedBoost>(boosts[0])->getActive()) << "active again";
    EXPECT_EQ(w->speedBoostsArray.back(), boosts[0]);
}

// Four tiles ask for a sheep and the pool has three, so the fourth finds the front sheep still
// standing on tile 1. The placement is refused, counted and logged instead of taking the sheep
// away, and the fourth tile stays empty.
TEST_F(World, APoolThatRunsDryPlacesWhatItHasAndLogs) {
    const std::string sheep =
        R"(<tile type="land"><tileObjects>sheep</tileObjects><sheepPosition>ground</sheepPosition></tile>)";
    auto w = build({sheep, sheep, sheep, sheep});
    EXPECT_EQ(w->refusedPlacements(), 1);
    EXPECT_GE(errorsLogged(), 1);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(tile(*w, i).getTileItems().size(), 1u) << i;
        EXPECT_EQ(tile(*w, i).getTileItems()[0]->parent(), &tile(*w, i))
            << "an earlier tile keeps its sheep";
    }
    EXPECT_TRUE(tile(*w, 4).getTileItems().empty());
}

// Calling addSheep directly goes round the pool's refusal and puts one sheep on two tiles in turn.
// The second call makes newer its parent, so emptying older must look at the parent before
// detaching, or it would pull the sheep off the tile that now shows it.
TEST_F(World, AnOlderTileLetsGoOnlyOfWhatItStillHolds) {
    auto w = build({plain(), plain()});
    levelTile& older = tile(*w, 1);
    levelTile& newer = tile(*w, 2);
    auto sheep = w->sheepArray.front();
    older.addSheep(sheep, "", "ground");
    newer.addSheep(sheep, "", "ground");
    ASSERT_EQ(sheep->parent(), &newer);
    older.emptyTile();
    EXPECT_EQ(sheep->parent(), &newer);
    EXPECT_TRUE(older.getTileItems().empty());
}

TEST_F(World, RecyclingPutsTheFirstTileBehindTheLastOncePerFrame) {
    auto w = build({plain(), plain(), plain(), plain(), plain(), plain(), plain()});
    levelTile* first = w->scrollingSprites.front().get();
    // One step of 1300 units (26 × 50 units a second... at speed 10.5: dt = 1300 / 525).
    w->updateTiles(1300.0 / 525);
    EXPECT_EQ(w->scrollingSprites.back().get(), first) << "the first tile went behind the last";
    EXPECT_DOUBLE_EQ(first->x(), (4 * 570 - 1300) + 600 - 30);
    EXPECT_EQ(first->getNum(), 5);
    levelTile* second = w->scrollingSprites.front().get();
    EXPECT_LT(second->x() + second->width(), 0) << "also off screen...";
    EXPECT_EQ(w->tileNum, 6) << "...but only one tile is recycled in a frame";
    // A step of zero time scrolls nothing but still recycles, so the second tile goes to 1550 +
    // 570 = 2120 and the row is evenly spaced again.
    w->updateTiles(0);
    EXPECT_EQ(w->scrollingSprites.back().get(), second);
    EXPECT_DOUBLE_EQ(second->x(), first->x() + 570);
    for (std::size_t i = 1; i < w->scrollingSprites.size(); ++i)
        EXPECT_DOUBLE_EQ(w->scrollingSprites[i]->x() - w->scrollingSprites[i - 1]->x(), 570) << i;
}

// Speed 10.5 times 50 is 525 units a second, or 8.75 in a sixtieth. The start line begins level
// with tile 0 and moves by the same amount, while the basket keeps 450 to its right and the net
// shares the basket's x.
TEST_F(World, ScrollSpeedIsFiftyUnitsASecondPerStep) {
    auto w = build({plain(), plain(), plain(), plain(), plain()});
    w->updateTiles(1.0 / 60);
    EXPECT_NEAR(tile(*w, 0).x(), -10.5 * 100.0 / 60 / 2, 1e-9);
    EXPECT_NEAR(w->startLine->x(), tile(*w, 0).x(), 1e-9) << "the start line scrolls with it";
    EXPECT_NEAR(w->basket->x(), w->startLine->x() + 450, 1e-9);
    EXPECT_NEAR(w->net->x(), w->basket->x(), 1e-9);
}

TEST_F(World, TheFileWrapsAndTheBaseComesRoundOncePerLap) {
    auto w = build({plain(), plain(), plain(), plain(), plain()});      // six tiles
    // The start tile's flag is already up from the first fill. Clearing it here, and again after
    // each scroll, means the sum counts only flags raised by a new fill.
    for (const auto& t : w->scrollingSprites) t->setFinishLine(false);  // as the race does
    int finishFlags = 0;
    // The file has tiles 0 to 5 and the row starts with 0 to 4, so the first scroll reads 5 and
    // the second wraps to 0. In seven fills the base appears once, on that second scroll.
    for (int i = 0; i < 7; ++i) {
        scrollOneTile(*w);
        finishFlags += w->scrollingSprites.back()->getFinishLine() ? 1 : 0;
        w->scrollingSprites.back()->setFinishLine(false);
    }
    // Filled in turn: file tiles 5, 0, 1, 2, 3, 4, 5.
    EXPECT_EQ(w->scrollingSprites.back()->getNum(), 5);
    EXPECT_EQ(finishFlags, 1);
    EXPECT_TRUE(w->scrollFinishLine);
}

// The line ends at 648 - 330 + 50 = 368. The basket's 595 is built on 220 instead, so changing the
// line's final height does not move the basket.
TEST_F(World, TheStartLineStandsOnItsTileWithTheBasketBeside) {
    auto w = build({plain(), plain(), plain(), plain(), plain()});
    // Low land's floor top is at 648; the line 330 high stands 50 into it.
    EXPECT_DOUBLE_EQ(w->startLine->y(), 648 - 330 + 50);
    EXPECT_DOUBLE_EQ(w->basket->x(), 450);
    EXPECT_DOUBLE_EQ(w->basket->y(), 220 + 330 + 45) << "its height comes from the first place";
    EXPECT_DOUBLE_EQ(w->net->y(), w->basket->y());
    for (const auto& sheep : w->sheepParticles) {
        EXPECT_FALSE(sheep->visible());
        EXPECT_DOUBLE_EQ(sheep->scaleX(), 0.6);
    }
    EXPECT_DOUBLE_EQ(w->sheepParticles[1]->rotation(), 75);
    EXPECT_EQ(w->blackSheep->clip()->currentFrame(), 2) << "the black sheep falls all its life";
}

// The catapult starts one width beyond the 1366-wide stage, with 25 more in level 2, and its foot
// on the bottom edge. Its tile raises both the tile's flag and scrollCatapult at the fill, yet a
// scroll step leaves it in place as long as the start line is still moving.
TEST_F(World, TheCatapultWaitsOffTheRightEdge) {
    const std::string catapult = R"(<tile type="land"><tileObjects>catapult</tileObjects></tile>)";
    for (int level : {1, 2}) {
        auto w = build({catapult, plain(), plain(), plain(), plain()}, level);
        const double width = w->catapult->width();
        EXPECT_DOUBLE_EQ(w->catapult->x(), 1366 + width + (level == 2 ? 25 : 0)) << level;
        EXPECT_DOUBLE_EQ(w->catapult->y(), 768 - w->catapult->height());
        EXPECT_TRUE(tile(*w, 1).getCatapult());
        EXPECT_TRUE(w->scrollCatapult);
        w->updateTiles(1.0 / 60);
        EXPECT_DOUBLE_EQ(w->catapult->x(), 1366 + width + (level == 2 ? 25 : 0))
            << "it waits while the start line scrolls";
        w->removeFromParent(true);
    }
}

TEST_F(World, TriggersFireOnTheFirstStepAfterTheFill) {
    auto w = build({plain(), plain(), plain(), plain(),
                    R"(<tile type="hole"><tileObjects>shark</tileObjects></tile>)"});
    // File tile 5 is filled as the last of the row, still off the right edge. The fill only raises
    // the shark flag; it takes one more updateTiles to start the jump and lower the flag, so the
    // jump cannot start twice.
    scrollOneTile(*w);
    levelTile& sharkTile = *w->scrollingSprites.back();
    ASSERT_TRUE(sharkTile.getShark());
    w->updateTiles(1.0 / 60);
    EXPECT_FALSE(sharkTile.getShark()) << "the jump starts off the right edge";
    const double start = w->shark->y();
    // The times count from the trigger. The first shark rises from 1.3 s to 2.5 s and is back at
    // 3.7 s; the second starts at 1.6 s, so at 1.5 s it has not moved and at 3.7 s it is still
    // above the bottom.
    frames(90);  // 1.5 s: the first rises 0.5 + 0.8 s after the trigger, the second 0.3 s later
    EXPECT_LT(w->shark->y(), start);
    EXPECT_DOUBLE_EQ(w->shark2->y(), start);
    EXPECT_TRUE(w->shark->clip()->isPlaying());
    frames(60);  // 2.5 s: at the top, 0.8 × its height up
    // The shark's pictures are 200 high, so the top of the jump is 768 - 160 = 608.
    EXPECT_NEAR(w->shark->y(), 768 - 0.8 * 200, 1e-6);
    frames(72);  // 3.7 s: back down; the second is still on its way
    EXPECT_NEAR(w->shark->y(), 768, 1e-6);
    EXPECT_LT(w->shark2->y(), 768);
}

// The tile carries two triggers, and each step fires one of them: the spike on the first, the
// boulder on the second. Steps of zero time show that firing depends on the call and not on the
// distance scrolled.
TEST_F(World, BoulderFallsAndFallingSpikesDrop) {
    auto w = build(
        {plain(), plain(), plain(), plain(),
         R"(<tile type="land"><tileObjects>boulder,fallingSpike</tileObjects><boulderPosition>540</boulderPosition><spikeSpeed>1</spikeSpeed></tile>)"},
        2);
    scrollOneTile(*w);
    levelTile& t = *w->scrollingSprites.back();
    ASSERT_TRUE(t.getBoulder());
    ASSERT_EQ(t.getSpike(), 1);
    w->updateTiles(0);
    // -1 marks a tile with no spike waiting; before the drop the value was the spikeSpeed of 1
    // from the file.
    EXPECT_EQ(t.getSpike(), -1) << "the spike first";
    EXPECT_TRUE(t.getBoulder());
    w->updateTiles(0);
    EXPECT_FALSE(t.getBoulder());
    // These 120 frames end with the tip: the boulder has turned to -25 degrees and shifted from
    // 85, 540 to 70, 548.
    frames(72 + 48);  // 1.2 s, then the 0.8 s tip
    EXPECT_NEAR(w->boulder->rotation(), -25, 1e-6);
    EXPECT_NEAR(w->boulder->x(), 70, 1e-6);
    EXPECT_NEAR(w->boulder->y(), 548, 1e-6);
    // 121 frames are one more than 2 s, enough for the fall to finish. It ends 50 below the stage,
    // so the boulder is out of sight when it stops.
    frames(121);
    EXPECT_NEAR(w->boulder->y(), 768 + 50, 1e-6);
    EXPECT_NEAR(w->boulder->rotation(), -250, 1e-6);
}

// A refusal gives null and logs one error, hence three in all. The cases are a set that holds only
// pictures, a file without tiles, and a level 2 file whose single tile has no "base" object.
// Callers must test the result before using it, as build() does before adding the world to the
// stage.
TEST_F(World, LevelsThatCanNeverBeRacedAreRefused) {
    auto set = racertest::worldPictures();
    EXPECT_FALSE(RaceWorld::make(set, 1, "Sablewing")) << "no level file in the set";
    EXPECT_FALSE(RaceWorld::make(set, 1, "Sablewing", racertest::xmlDocument("<Tiles/>")));
    EXPECT_FALSE(RaceWorld::make(set, 2, "Sablewing",
                                 racertest::xmlDocument(R"(<Tiles><tile type="land"/></Tiles>)")));
    EXPECT_EQ(errorsLogged(), 3);
}

}  // namespace
