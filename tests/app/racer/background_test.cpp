// The race background: layer tables, parallax, wrapping, the fog ring and the cave strips.
#include "games/DragonRacer/Background.h"

#include <gtest/gtest.h>

#include "tests/app/racer/racer_fixture.h"

namespace {

using racertest::RacerFixture;
using BackgroundTest = RacerFixture;

// The rows stand in drawing order from back to front, which the loop uses to compare child
// indices. Heights are read from the picture inside the layer, whereas x, parallax and mirroring
// belong to the layer itself.
TEST_F(BackgroundTest, LevelOneLayersStartWhereTheTableSays) {
    auto bg = stage().addChild(std::make_shared<Background>(racertest::worldPictures(), 1));
    ASSERT_TRUE(bg->built());
    const struct {
        int n;
        double x, pictureY, parallax, scaleX;
    } rows[] = {
        {1, 0, 0, 0.95, 1},
        {3, 750, 130, 0.8, 1},
        {2, 1000, 100, 0.7, 1},
        {4, 600, 250, 0.6, 1},
        {5, 1366, 25, 0.6, 1},
        {6, 400, 50, 0.6, -1},
        // 600 − 260/2 + 50, 1366 − 220/2 − 50, 400 − 220.
        {7, 520, 540, 0.6, 1},
        {8, 1206, 385, 0.6, 1},
        {9, 180, 530, 0.6, 1},
    };
    int lastIndex = -1;
    for (const auto& r : rows) {
        const auto& layer = bg->layer(r.n);
        ASSERT_TRUE(layer) << r.n;
        EXPECT_DOUBLE_EQ(layer->x(), r.x) << "bgLayer" << r.n;
        EXPECT_DOUBLE_EQ(layer->getChildAt(0)->y(), r.pictureY) << "bgLayer" << r.n;
        EXPECT_DOUBLE_EQ(layer->parallax, r.parallax) << "bgLayer" << r.n;
        EXPECT_DOUBLE_EQ(layer->scaleX(), r.scaleX) << "bgLayer" << r.n;
        const int index = bg->getChildIndex(layer.get());
        // Layer 4 is left out of this comparison because its place is checked after the loop,
        // where it has to lie in front of the fog, and the fog in front of layer 2.
        if (r.n != 4) {
            EXPECT_GT(index, lastIndex) << "drawing order at bgLayer" << r.n;
        }
        lastIndex = index;
    }
    EXPECT_LT(bg->getChildIndex(bg->layer(2).get()), bg->getChildIndex(bg->fog().get()));
    EXPECT_LT(bg->getChildIndex(bg->fog().get()), bg->getChildIndex(bg->layer(4).get()));
    EXPECT_DOUBLE_EQ(bg->fog()->y(), 375);
    EXPECT_DOUBLE_EQ(bg->fog()->parallax, 0.2);
    EXPECT_DOUBLE_EQ(bg->getChildAt(4)->y(), -25) << "the mountains";
}

TEST_F(BackgroundTest, OneFrameMovesEachLayerByItsShareOfAHundredUnitsASecond) {
    auto bg = stage().addChild(std::make_shared<Background>(racertest::worldPictures(), 1));
    // A sixtieth of a second moves the background by 100 / 60 = 1.6667 units, and a layer takes
    // its parallax share: 0.95 gives 1.5833 and 0.6 gives 1. The fog's 0.2 gives 0.3333.
    bg->Update(1.0 / 60);
    EXPECT_NEAR(bg->layer(1)->x(), -1.5833333, 1e-6);
    EXPECT_NEAR(bg->layer(2)->x(), 1000 - 70.0 / 60, 1e-9);
    EXPECT_NEAR(bg->fog()->picture(0)->x(), -50 - 0.3333333, 1e-6);
    EXPECT_NEAR(bg->layer(9)->x(), 180 - 1.0, 1e-9);
}

TEST_F(BackgroundTest, ALayerComesBackOnceAWholeWidthPastTheLeftEdge) {
    auto a = racertest::worldPictures();
    racertest::addPicture(*a, "Wide400", 400, 50);
    const struct {
        double after;
        double expected;
    } cases[] = {{-399, -399}, {-400, -400}, {-401, 1666}};
    // A positive distance moves the layer left. At -400 the 400-wide picture has just left the
    // edge and stays; one unit further, it is put at the given right-hand place, 1666.
    for (const auto& c : cases) {
        BgLayer layer(std::make_shared<gpu::Image>(a->getTexture("Wide400")), 10);
        layer.parallax = 1;
        layer.setX(0);
        layer.Move(-c.after, 1666);
        EXPECT_DOUBLE_EQ(layer.x(), c.expected) << c.after;
    }
    BgLayer mirrored(std::make_shared<gpu::Image>(a->getTexture("Wide400")), 0);
    mirrored.setScaleX(-1);
    mirrored.parallax = 0.5;
    // Half of 202 is 101, so x goes from -300 to -401. A mirrored picture extends left from x and
    // is out of sight from 0 on, but the same limit of one width applies.
    mirrored.setX(-300);
    mirrored.Move(202, 1666);
    EXPECT_DOUBLE_EQ(mirrored.x(), 1666) << "a mirrored layer leaves one width later";
}

TEST_F(BackgroundTest, FogPicturesWrapAsARingAgainstTheOneBefore) {
    auto a = racertest::worldPictures();
    // The pictures overlap by 50, so they start 800 - 50 = 750 apart.
    BG_Fog fog(a->getTexture("Fog"));  // 800 wide
    EXPECT_DOUBLE_EQ(fog.picture(0)->x(), -50);
    EXPECT_DOUBLE_EQ(fog.picture(1)->x(), 700);
    EXPECT_DOUBLE_EQ(fog.picture(2)->x(), 1450);
    fog.parallax = 1;
    // The first picture reaches -50 - 751 = -801, just beyond its width of 800, and wraps.
    fog.Move(751);
    // Picture 1 goes against picture 3 as it stood before picture 3 moved this frame.
    EXPECT_DOUBLE_EQ(fog.picture(0)->x(), 1450 + 800 - 50);
    EXPECT_DOUBLE_EQ(fog.picture(1)->x(), -51);
    EXPECT_DOUBLE_EQ(fog.picture(2)->x(), 699);
    // Now the second picture goes from -51 to -801 and wraps. The first has already moved from
    // 2200 to 1450, and 1450 + 750 puts the second at 2200.
    fog.Move(750);
    // Picture 2 goes against picture 1's new place.
    EXPECT_DOUBLE_EQ(fog.picture(0)->x(), 1450);
    EXPECT_DOUBLE_EQ(fog.picture(1)->x(), 1450 + 750);
    EXPECT_DOUBLE_EQ(fog.picture(2)->x(), -51);
}

TEST_F(BackgroundTest, LevelTwoCaveStripsOverlapAndWrapOneAtATime) {
    auto bg = stage().addChild(std::make_shared<Background>(racertest::worldPictures(), 2));
    // Level 2 has no layers 2 and 6 and no fog, and their accessors return empty pointers, so code
    // shared by both levels has to test them first.
    EXPECT_FALSE(bg->layer(2));
    EXPECT_FALSE(bg->layer(6));
    EXPECT_FALSE(bg->fog());
    const struct {
        int n;
        double x, pictureY, parallax, scaleX;
    } rows[] = {{1, 0, 50, 0.95, 1},    {3, 750, 200, 0.8, 1},  {4, 100, 150, 0.3, 1},
                {5, 900, 325, 0.3, -1}, {7, 100, 390, 0.35, 1}, {8, 450, 400, 0.35, 1},
                {9, 1000, 425, 0.4, 1}};
    for (const auto& r : rows) {
        const auto& layer = bg->layer(r.n);
        ASSERT_TRUE(layer) << r.n;
        EXPECT_DOUBLE_EQ(layer->x(), r.x) << r.n;
        EXPECT_DOUBLE_EQ(layer->getChildAt(0)->y(), r.pictureY) << r.n;
        EXPECT_DOUBLE_EQ(layer->parallax, r.parallax) << r.n;
        EXPECT_DOUBLE_EQ(layer->scaleX(), r.scaleX) << r.n;
    }
    const auto& s1 = bg->caveStrip(0);
    const auto& s2 = bg->caveStrip(1);
    EXPECT_DOUBLE_EQ(s1->x(), 0);
    EXPECT_DOUBLE_EQ(s2->x(), 1390) << "10 into the end of strip 1";
    EXPECT_GT(bg->getChildIndex(s1.get()), bg->getChildIndex(bg->layer(9).get()));
    bg->Update(1.0);
    EXPECT_DOUBLE_EQ(s1->x(), -50) << "half of the background's speed";
    // 27.02 s at 50 units a second are 1351, so strip 1 reaches -1401, past its width of 1400. It
    // is set against strip 2 at -11, giving -11 + 1400 - 20 = 1369.
    bg->Update(27.02);  // 1351 more: strip 1 at −1401
    EXPECT_DOUBLE_EQ(s1->x(), 1390 - 1401 + 1400 - 20) << "20 into the end of strip 2";
    EXPECT_DOUBLE_EQ(s2->x(), -11);
    // Strip 1 already stood 1380 to the right of strip 2, so its wrapped place equals the one a
    // plain move gives. Strip 2 staying at -4011 is what shows that one strip wraps per update.
    bg->Update(80);  // both far past the left edge: only strip 1 wraps
    EXPECT_DOUBLE_EQ(s1->x(), -11 - 4000 + 1380);
    EXPECT_DOUBLE_EQ(s2->x(), -11 - 4000);
}

}  // namespace
