// Each obstacle and pick-up: its kind, its hit boxes in order for known picture sizes, its
// pivot; and the animations that run on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "games/DragonRacer/Boat.h"
#include "games/DragonRacer/Boulder.h"
#include "games/DragonRacer/Catapult.h"
#include "games/DragonRacer/FallingSpikes.h"
#include "games/DragonRacer/House.h"
#include "games/DragonRacer/Pillar.h"
#include "games/DragonRacer/Shark.h"
#include "games/DragonRacer/Sheep.h"
#include "games/DragonRacer/SpeedBoost.h"
#include "games/DragonRacer/Spikes.h"
#include "games/DragonRacer/StartingIsland.h"
#include "games/DragonRacer/Statue.h"
#include "games/DragonRacer/Tree.h"
#include "tests/app/racer/racer_fixture.h"

namespace {

using racertest::RacerFixture;

// The order is width, height, x, y, so the size comes before the place in every table below.
struct Expected {
    double w, h, x, y;
};

// Compares the boxes one by one in list order, so a reordered list fails even when the boxes
// themselves are right. A wrong count leaves this helper before any index can run past the end,
// and the caller then goes on with its next case.
void expectBoxes(const RacerObject& object, const std::vector<Expected>& boxes,
                 const std::string& label) {
    const auto& list = object.getHitbox();
    ASSERT_EQ(list.size(), boxes.size()) << label;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto& b = list[i];
        EXPECT_NEAR(b->width(), boxes[i].w, 1e-6) << label << " box " << i + 1 << " width";
        EXPECT_NEAR(b->height(), boxes[i].h, 1e-6) << label << " box " << i + 1 << " height";
        EXPECT_NEAR(b->x(), boxes[i].x, 1e-6) << label << " box " << i + 1 << " x";
        EXPECT_NEAR(b->y(), boxes[i].y, 1e-6) << label << " box " << i + 1 << " y";
        EXPECT_EQ(b->alpha(), 0) << label << ": a hit box is never drawn";
        // The box is a direct child of the object, so the expected numbers are in the object's own
        // space, before its pivot and scale.
        EXPECT_EQ(b->parent(), &object) << label;
    }
}

using Objects = RacerFixture;

TEST_F(Objects, HitBoxesOfEveryKindForKnownPictureSizes) {
    // The expected numbers below are worked out from the sizes of these pictures, so changing a
    // size there means reworking the rows that use it.
    auto a = racertest::worldPictures();
    struct Case {
        std::string label;
        std::shared_ptr<RacerObject> object;
        std::string name;
        std::vector<Expected> boxes;
        double pivotX, pivotY;
    };
    // Gathers all the frames under a prefix into one clip at 12 frames a second.
    auto clip = [&](const char* prefix) {
        return std::make_shared<gpu::MovieClip>(a->getTextures(prefix), 12);
    };
    // The house traced through: 300 / 1.5 = 200 wide, 0.8 × 280 = 224 high, x = −15 − 100 = −115
    // and y = 280 − 224 = 56. Where a pivot x is set it is half the picture's width, such as 70
    // for the statue's 140. The row "pillar other" shows that type "7" gets the boxes and pivot of
    // type "3".
    const std::vector<Case> cases = {
        // house 300 × 280: W/1.5 × 0.8H centred on x −15, bottom on the picture's bottom.
        {"house",
         std::make_shared<House>(std::make_shared<gpu::Image>(a->getTexture("house"))),
         "house",
         {{200, 224, -115, 56}},
         0,
         0},
        // statue 140 × 250: the top nine tenths.
        {"statue", std::make_shared<Statue>(*a, "Statue01"), "statue", {{140, 225, 0, 0}}, 70, 0},
        {"boulder", std::make_shared<Boulder>(*a), "boulder", {{160, 150, 0, 0}}, 80, 75},
        // wind tunnel 240 × 200: W/1.4 × H/1.5 about the centre.
        {"speedBoost",
         std::make_shared<SpeedBoost>(clip("WindTunnel_0")),
         "speedBoost",
         {{240 / 1.4, 200 / 1.5, 120 - 240 / 2.8, 100 - 200 / 3.0}},
         0,
         0},
        // shark 220 × 200: 0.8W × 0.9H, centred, on the bottom.
        {"shark",
         std::make_shared<Shark>(clip("Tidejolt_")),
         "shark",
         {{176, 180, 22, 20}},
         110,
         0},
        // sheep 90 × 80: half size, centred.
        {"sheep",
         std::make_shared<Sheep>(clip("WhiteSheep_"), false),
         "Sheep",
         {{45, 40, 22.5, 20}},
         45,
         40},
        // pillars 170, 150, 190 wide: the body box only.
        {"pillar 1",
         std::make_shared<Pillar>("1", *a, "Pillar01"),
         "pillar",
         {{136, 60, 17, 55}},
         85,
         0},
        {"pillar 2",
         std::make_shared<Pillar>("2", *a, "Pillar02"),
         "pillar",
         {{90, 50, 30, 45}},
         75,
         0},
        {"pillar 3",
         std::make_shared<Pillar>("3", *a, "Pillar03"),
         "pillar",
         {{114, 65, 38, 45}},
         95,
         0},
        {"pillar other",
         std::make_shared<Pillar>("7", *a, "Pillar03"),
         "pillar",
         {{114, 65, 38, 45}},
         95,
         0},
        // trees: small 150 × 190, med 200 × 260, large 240 × 330.
        {"tree small",
         std::make_shared<Tree>("small", *a),
         "tree",
         {{120, 95, 15, 95}, {60, 76, 45, 29}},
         75,
         0},
        {"tree med",
         std::make_shared<Tree>("med", *a),
         "tree",
         {{140, 104, 30, 156}, {70, 130, 65, 36}},
         100,
         0},
        {"tree large",
         std::make_shared<Tree>("large", *a),
         "tree",
         {{144, 132, 48, 198}, {72, 165, 84, 43}},
         120,
         0},
        // bunch: 230 × 300 with the small tree at x 100 and the medium one at x 265; 465 × 300.
        {"tree bunch",
         std::make_shared<Tree>("bunch", *a),
         "tree",
         {{186, 180, 25, 120}, {93, 100, 71.5, 30}, {155, 120, 200, 180}, {77.5, 75, 238.75, 105}},
         232.5,
         0},
        // boat 470 × 520, before its scale of 0.8.
        {"boat",
         std::make_shared<Boat>(std::make_shared<gpu::Image>(a->getTexture("Boat"))),
         "boat",
         {{376, 130, 40, 390}, {50, 450, 235, 70}, {275, 35, 125, 25}, {100, 260, 40, 200}},
         235,
         0},
    };
    for (const auto& c : cases) {
        // The comparison is exact, and the sheep's name alone starts with a capital.
        EXPECT_EQ(c.object->name(), c.name) << c.label;
        expectBoxes(*c.object, c.boxes, c.label);
        EXPECT_NEAR(c.object->pivotX(), c.pivotX, 1e-6) << c.label << " pivot x";
        EXPECT_NEAR(c.object->pivotY(), c.pivotY, 1e-6) << c.label << " pivot y";
        // Compares addresses, so getHitbox() must hand out a list the object keeps and not one
        // made for each call.
        EXPECT_EQ(&c.object->getHitbox(), &c.object->getHitbox()) << "the same list each time";
    }
}

TEST_F(Objects, PillarTopBoxesAreNotInTheHitList) {
    auto a = racertest::worldPictures();
    // Pillar 1's top box is 170 / 1.6 = 106.25 wide and ends at the picture's right edge, so its x
    // is 170 − 106.25 = 63.75. The other two span the full width of their pictures.
    const struct {
        const char* type;
        const char* picture;
        Expected top;
    } cases[] = {
        {"1", "Pillar01", {170 / 1.6, 30, 170 - 170 / 1.6, 30}},
        {"2", "Pillar02", {150, 25, 0, 10}},
        {"3", "Pillar03", {190, 32.5, 0, 10}},
    };
    for (const auto& c : cases) {
        Pillar pillar(c.type, *a, c.picture);
        const auto& top = pillar.getTopHitbox();
        ASSERT_TRUE(top);
        EXPECT_NEAR(top->width(), c.top.w, 1e-6) << c.type;
        EXPECT_NEAR(top->height(), c.top.h, 1e-6) << c.type;
        EXPECT_NEAR(top->x(), c.top.x, 1e-6) << c.type;
        EXPECT_NEAR(top->y(), c.top.y, 1e-6) << c.type;
        // This looks for the same box object, not for one with equal numbers.
        EXPECT_EQ(std::count(pillar.getHitbox().begin(), pillar.getHitbox().end(), top), 0);
        // For pillar 1 that is 30 × 2 = 60, the body height listed in the table of the test above.
        EXPECT_NEAR(top->height() * 2, pillar.getHitbox()[0]->height(), 1e-6)
            << "the top box is half the body box's height";
    }
}

TEST_F(Objects, TheBoatIsShownAtFourFifthsAndBobsFromItsPlace) {
    auto a = racertest::worldPictures();
    auto boat = stage().addChild(
        std::make_shared<Boat>(std::make_shared<gpu::Image>(a->getTexture("Boat"))));
    EXPECT_DOUBLE_EQ(boat->scaleX(), 0.8);
    EXPECT_DOUBLE_EQ(boat->scaleY(), 0.8);
    // 520 × 0.8 = 416. The hit boxes end at the picture's bottom edge at the latest (390 + 130 =
    // 520), so they add nothing to the height.
    EXPECT_NEAR(boat->height(), 416, 1e-6);
    // The bob is measured from this y: one second up to 352 − 25 = 327, one second back down, at
    // an even pace.
    boat->setY(352);
    boat->startTween();
    frames(30);  // half a second up
    EXPECT_NEAR(boat->y(), 352 - 12.5, 1e-6);
    frames(30);
    EXPECT_NEAR(boat->y(), 327, 1e-6);
    frames(60);
    EXPECT_NEAR(boat->y(), 352, 1e-6);
    // Two seconds have passed and seven more make nine. A full bob takes two seconds, so every odd
    // second finds the boat at the top.
    frames(60 * 7);  // without end: at the top again after 9 s
    EXPECT_NEAR(boat->y(), 327, 1e-6);
    // A quarter of a second into the way down is a quarter of 25, which is 6.25.
    frames(15);
    EXPECT_NEAR(boat->y(), 327 + 6.25, 1e-6);
}

TEST_F(Objects, SpikeRowsAndBoxesFollowTheirSetUp) {
    auto a = racertest::worldPictures();
    auto spikes = stage().addChild(std::make_shared<Spikes>(*a));
    const auto& top = spikes->topRow();
    const auto& bottom = spikes->bottomRow();
    // The test does not know which lifts a row was given, so it measures them: the height is 170
    // plus the spread between the highest and the lowest spike. Lifts of 0 and 20, at y 0 and −20,
    // would make 190.
    auto rowHeight = [](const gpu::Sprite& row) {
        double low = 1e9, high = -1e9;
        for (const auto& spike : row.children()) {
            low = std::min(low, spike->y());
            high = std::max(high, spike->y());
            // A lift is stored as a negative y, so the sign is turned before the lookup. A y of 0
            // becomes −0, which still equals 0.
            EXPECT_EQ(std::count(pillarPositions.begin(), pillarPositions.end(), -spike->y()) > 0,
                      true)
                << "each lift comes from the jitter list";
        }
        return 170 + (high - low);
    };
    // The two rows are measured apart because their lifts, and so their heights, may differ.
    const double Ht = rowHeight(*top), Hb = rowHeight(*bottom);
    // For a measured height of 190 the top row would sit at 95 − 10 = 85 and the bottom row at 768
    // − 95 + 15 = 688. The bottom row is the same kind of row turned over by its scale of −1.
    EXPECT_DOUBLE_EQ(top->y(), Ht / 2 - 10);
    EXPECT_DOUBLE_EQ(bottom->y(), 768 - Hb / 2 + 15);
    EXPECT_DOUBLE_EQ(bottom->scaleY(), -1);
    // Seven slots of 60 make 420, and the pivot is half of that.
    EXPECT_DOUBLE_EQ(spikes->pivotX(), 210);
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(top->getChildAt(i)->x(), i * 60);

    // "single" leaves only the middle one of slots 0 to 6 showing, and its box starts at 3 × 60 =
    // 180.
    spikes->setUp("ceiling", "single");
    ASSERT_EQ(spikes->getHitbox().size(), 1u);
    EXPECT_DOUBLE_EQ(spikes->getHitbox()[0]->width(), 60);
    EXPECT_DOUBLE_EQ(spikes->getHitbox()[0]->x(), 180) << "exactly over slot 3";
    EXPECT_DOUBLE_EQ(spikes->getHitbox()[0]->y(), 0);
    EXPECT_TRUE(top->visible());
    EXPECT_FALSE(bottom->visible());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(top->getChildAt(i)->visible(), i == 3) << i;

    // A second setUp replaces the first completely: the list holds one new box instead of growing,
    // and the six spikes hidden by "single" must show again.
    spikes->setUp("floor", "bunch");
    ASSERT_EQ(spikes->getHitbox().size(), 1u);
    const auto& box = spikes->getHitbox()[0];
    EXPECT_DOUBLE_EQ(box->width(), 420);
    EXPECT_DOUBLE_EQ(box->x(), 0);
    EXPECT_DOUBLE_EQ(box->y(), bottom->y());
    EXPECT_NEAR(box->height(), Ht, 1e-9) << "the bottom box has the top row's height";
    EXPECT_FALSE(top->visible());
    EXPECT_TRUE(bottom->visible());
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(bottom->getChildAt(i)->visible());

    // Words that are not exactly "ceiling" or "floor" show both rows with a box for each.
    // "Ceiling" is among them, so the match depends on case.
    for (const char* position : {"", "both", "Ceiling"}) {
        spikes->setUp(position, "");
        ASSERT_EQ(spikes->getHitbox().size(), 2u) << position;
        EXPECT_DOUBLE_EQ(spikes->getHitbox()[0]->y(), 0) << "the top box first";
        EXPECT_DOUBLE_EQ(spikes->getHitbox()[1]->y(), bottom->y());
        EXPECT_TRUE(top->visible() && bottom->visible());
    }
}

TEST_F(Objects, FallingSpikeShakesThenFallsOnTheClock) {
    auto a = racertest::worldPictures();
    auto spikes = stage().addChild(std::make_shared<FallingSpikes>(*a));
    // These are references into the object, so the checks below read the live positions after each
    // run of frames.
    const auto& spike = spikes->fallingSpike();
    const auto& box = spikes->fallingBox();
    // Over the gap of slot 3: 3.5 × 60 − 56 / 2.
    EXPECT_DOUBLE_EQ(spike->x(), 182);
    // The falling box comes first. The second is the fixed one over the whole row, 7 × 60 = 420
    // wide, which stays when the spike drops.
    ASSERT_EQ(spikes->getHitbox().size(), 2u);
    EXPECT_EQ(spikes->getHitbox()[0], box);
    EXPECT_DOUBLE_EQ(box->x(), 182);
    EXPECT_DOUBLE_EQ(spikes->getHitbox()[1]->x(), 0);
    EXPECT_DOUBLE_EQ(spikes->getHitbox()[1]->y(), 0);
    EXPECT_DOUBLE_EQ(spikes->getHitbox()[1]->width(), 420);
    EXPECT_DOUBLE_EQ(spikes->pivotX(), 210);

    // The speed is set before the drop because the wait before the shake is 1.25 s divided by it.
    spikes->setSpeed(1);
    spikes->dropSpike();
    EXPECT_DOUBLE_EQ(spike->x(), 180) << "2 to the left at once";
    // The times in the notes below add up from the drop at 60 frames a second: 72 + 6 + 36 + 9 =
    // 123 frames is 2.05 s.
    frames(72);  // 1.2 s
    EXPECT_DOUBLE_EQ(spike->x(), 180) << "no shake before 1.25 s";
    frames(6);  // 1.3 s
    EXPECT_GT(spike->x(), 180);
    // The shake stays within 2 to either side of 182, the resting x, hence the range of 180 to
    // 184.
    EXPECT_LE(spike->x(), 184);
    EXPECT_DOUBLE_EQ(box->x(), 182) << "the box does not shake";
    EXPECT_DOUBLE_EQ(spike->y(), 0);
    frames(36);  // 1.9 s
    EXPECT_DOUBLE_EQ(spike->y(), 0) << "still shaking until 1.95 s";
    frames(9);  // 2.05 s
    EXPECT_DOUBLE_EQ(spike->x(), 182) << "back over the gap as it falls";
    EXPECT_GT(spike->y(), 0);
    EXPECT_DOUBLE_EQ(box->y(), spike->y()) << "the box falls with it";
    // 291 frames in all, or 4.85 s, with the spike still short of its end. Nine more reach 5.0 s,
    // by which time it must have stopped.
    frames(168);  // 4.85 s
    EXPECT_LT(spike->y(), 958);
    frames(9);  // 5.0 s
    // 190 past the stage's 768, so the spike and its box both end below the visible area.
    EXPECT_DOUBLE_EQ(spike->y(), 768 + 190);
    EXPECT_DOUBLE_EQ(box->y(), 768 + 190);

    // The spike and its box are put back together; a box left below the stage would no longer hit
    // anything on the next lap.
    spikes->resetSpike();
    EXPECT_DOUBLE_EQ(spike->y(), 0);
    EXPECT_DOUBLE_EQ(box->y(), 0);
    EXPECT_DOUBLE_EQ(spike->x(), 182);
}

TEST_F(Objects, FallingSpikeAtAQuickerSpeedShakesSooner) {
    auto a = racertest::worldPictures();
    auto spikes = stage().addChild(std::make_shared<FallingSpikes>(*a));
    spikes->setSpeed(1.2);
    spikes->dropSpike();
    // 1.25 / 1.2 = 1.0417 s, so frame 60 is still waiting and frame 66, at 1.1 s, is already
    // shaking.
    frames(60);  // 1.0 s: the delay is 1.0417 s
    EXPECT_DOUBLE_EQ(spikes->fallingSpike()->x(), 180);
    frames(6);
    EXPECT_GT(spikes->fallingSpike()->x(), 180);
}

TEST_F(Objects, FallingSpikeWithoutAUsableSpeedNeverDrops) {
    auto a = racertest::worldPictures();
    // The wait is 1.25 s divided by the speed, which zero, a negative number, NaN and infinity
    // cannot turn into a usable time. For these the spike still makes its first jump to 180, but
    // then neither shakes nor falls in 600 frames, ten seconds.
    for (double speed : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        auto spikes = stage().addChild(std::make_shared<FallingSpikes>(*a));
        spikes->setSpeed(speed);
        spikes->dropSpike();
        EXPECT_DOUBLE_EQ(spikes->fallingSpike()->x(), 180) << speed;
        frames(600);
        EXPECT_DOUBLE_EQ(spikes->fallingSpike()->x(), 180) << speed;
        EXPECT_DOUBLE_EQ(spikes->fallingSpike()->y(), 0) << speed;
        spikes->removeFromParent(true);
    }
}

TEST_F(Objects, ResetCutsADropThatIsUnderWay) {
    auto a = racertest::worldPictures();
    auto spikes = stage().addChild(std::make_shared<FallingSpikes>(*a));
    // No speed is set here, so the drop runs at the speed the object is built with.
    spikes->dropSpike();
    frames(150);  // falling
    ASSERT_GT(spikes->fallingSpike()->y(), 0);
    spikes->resetSpike();
    // 200 frames are over three seconds, long enough for any movement left running after the reset
    // to show up in y.
    frames(200);
    EXPECT_DOUBLE_EQ(spikes->fallingSpike()->y(), 0);
    EXPECT_DOUBLE_EQ(spikes->fallingBox()->y(), 0);
}

TEST_F(Objects, SharkStopsOnlyOnTheSixthPassOfItsLife) {
    auto a = racertest::worldPictures();
    auto shark = stage().addChild(
        std::make_shared<Shark>(std::make_shared<gpu::MovieClip>(a->getTextures("Tidejolt_"), 12)));
    const auto& clip = shark->clip();
    EXPECT_FALSE(layer_->juggler().contains(clip.get())) << "not on the clock until asked";
    // The second call must not make the clip run twice as fast: at double speed the 235 frames
    // below would count eleven passes, not five.
    shark->addToJuggler();
    shark->addToJuggler();
    EXPECT_TRUE(layer_->juggler().contains(clip.get()));
    EXPECT_EQ(clip->currentFrame(), 0);
    // Being on the clock and playing are separate: the clip receives time here but stands still
    // until playShark().
    frames(30);
    EXPECT_EQ(clip->currentFrame(), 0) << "stopped on frame 0";
    shark->playShark();
    // Eight frames at 12 a second: a pass is 2/3 s, six passes 4 s.
    frames(235);
    EXPECT_EQ(shark->passes(), 5);
    EXPECT_TRUE(clip->isPlaying());
    frames(10);
    EXPECT_EQ(shark->passes(), 6);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_FALSE(layer_->juggler().contains(clip.get()));

    // The count is not cleared, so it goes on from 6. Six seconds add nine passes, about 15 in
    // all, and the stop tied to the sixth cannot come again.
    shark->addToJuggler();
    shark->playShark();
    frames(60 * 6);
    EXPECT_TRUE(clip->isPlaying()) << "after its sixth pass it loops whenever it plays";
    EXPECT_GT(shark->passes(), 12);
}

TEST_F(Objects, SheepShowTheirFramesAndNeverPlay) {
    auto a = racertest::worldPictures();
    auto sheep = stage().addChild(std::make_shared<Sheep>(
        std::make_shared<gpu::MovieClip>(a->getTextures("WhiteSheep_"), 12), false));
    EXPECT_FALSE(sheep->getOnRope());
    // The frames are poses, not an animation: 0 is idle, 1 is on the rope and 2 is falling. Each
    // call only picks one, so a second of clock time leaves it unchanged.
    sheep->playRope();
    EXPECT_EQ(sheep->clip()->currentFrame(), 1);
    sheep->playFalling();
    EXPECT_EQ(sheep->clip()->currentFrame(), 2);
    frames(60);
    EXPECT_EQ(sheep->clip()->currentFrame(), 2);
    sheep->playIdle();
    EXPECT_EQ(sheep->clip()->currentFrame(), 0);
    EXPECT_FALSE(layer_->juggler().contains(sheep->clip().get()));
}

TEST_F(Objects, CatapultThrowsTheSheepAlongItsCurve) {
    auto a = racertest::worldPictures();
    // The test keeps its own pointer to the sheep, because its place and turn are read from it
    // directly throughout the flight.
    auto black = std::make_shared<Sheep>(
        std::make_shared<gpu::MovieClip>(a->getTextures("BlackSheep_"), 12), true);
    auto catapult = stage().addChild(std::make_shared<Catapult>(*a, black));
    const auto& arm = catapult->arm();
    // The sheep's centre on the arm's left end, halfway down the arm (40 high): (45, 20).
    EXPECT_DOUBLE_EQ(arm->sheepPos.x, 45);
    EXPECT_DOUBLE_EQ(arm->sheepPos.y, 20);
    // The pivot and the x are both 320 / 1.5 ≈ 213.33, so the arm turns about that point while its
    // picture stays where it would be without a pivot.
    EXPECT_DOUBLE_EQ(arm->arm()->pivotX(), 320 / 1.5);
    EXPECT_DOUBLE_EQ(arm->arm()->x(), 320 / 1.5);
    EXPECT_LT(catapult->getChildIndex(arm.get()), catapult->numChildren() - 1)
        << "the base is drawn in front of the arm";
    const gpu::Point S = arm->sheepPos;
    // flightPoint takes the share of the flight from 0 to 1 and works without a launch. The same
    // point must be reached at 1.5 s of the 3 s flight below.
    const gpu::Point mid = arm->flightPoint(0.5);
    EXPECT_NEAR(mid.x, S.x + 750, 1e-9);
    EXPECT_NEAR(mid.y, S.y - 350, 1e-9);

    EXPECT_FALSE(catapult->getShooting());
    catapult->launch();
    EXPECT_TRUE(catapult->getShooting());
    // After 0.3 s the arm has swung its full 45 degrees.
    frames(18);
    EXPECT_NEAR(arm->arm()->rotation(), 45, 1e-9);
    frames(72);  // 1.5 s
    EXPECT_NEAR(black->x(), S.x + 750, 1e-6);
    EXPECT_NEAR(black->y(), S.y - 350, 1e-6);
    // 145 is half of the 290 degrees that the sheep has turned by the end of the flight.
    EXPECT_NEAR(black->rotation(), 145, 1e-6);
    frames(90);  // 3 s
    EXPECT_NEAR(black->x(), S.x + 1300, 1e-6);
    EXPECT_NEAR(black->y(), S.y + 400, 1e-6);
    EXPECT_NEAR(black->rotation(), 290, 1e-6);

    // The first reset follows a finished throw, the second one cuts a throw at 40 frames. The 30
    // frames after it would show a movement that was not stopped, as the sheep or the arm would
    // leave its start.
    catapult->reset();
    catapult->launch();
    frames(40);
    catapult->reset();
    EXPECT_FALSE(catapult->getShooting());
    frames(30);
    EXPECT_DOUBLE_EQ(black->x(), S.x) << "back at its start, even from mid-flight";
    EXPECT_DOUBLE_EQ(black->y(), S.y);
    EXPECT_DOUBLE_EQ(black->rotation(), 0);
    EXPECT_DOUBLE_EQ(arm->arm()->rotation(), 0);

    catapult->launch();
    frames(20);
    // Hiding the sheep moves it to y 800, below the stage's 768. It must also end the flight, or
    // the next 60 frames would carry the sheep back onto its curve.
    catapult->hideSheep();
    frames(60);
    EXPECT_DOUBLE_EQ(black->y(), 800);
}

TEST_F(Objects, StartLineFlagsStandWhereTheLevelWantsThem) {
    auto a = racertest::worldPictures();
    const struct {
        int level;
        // Level 3 stands for any level beyond the second and gets the same places as level 2.
        gpu::Point first, second;
    } cases[] = {{1, {381, 30}, {604, 30}}, {2, {492, 0}, {637, 0}}, {3, {492, 0}, {637, 0}}};
    for (const auto& c : cases) {
        auto line = stage().addChild(std::make_shared<StartingIsland>(*a, c.level));
        EXPECT_DOUBLE_EQ(line->flag(0)->x(), c.first.x) << c.level;
        EXPECT_DOUBLE_EQ(line->flag(0)->y(), c.first.y) << c.level;
        EXPECT_DOUBLE_EQ(line->flag(1)->x(), c.second.x) << c.level;
        EXPECT_DOUBLE_EQ(line->flag(1)->y(), c.second.y) << c.level;
        EXPECT_TRUE(layer_->juggler().contains(line->flag(0).get()));
        // Children are drawn in index order, so a flag at index 1 lies behind whatever follows it.
        EXPECT_EQ(line->getChildIndex(line->flag(1).get()), 1) << "the line is in front";
        line->removeFromParent(true);
    }
}

}  // namespace
