// The start meter's stages and sounds, the lap panel's badge, and the position markers at
// the edges of the visible band.
#include <gtest/gtest.h>

#include "Zentrova.h"
#include "games/DragonRacer/BoostMeter.h"
#include "games/DragonRacer/LapsHolder.h"
#include "games/DragonRacer/PositionMarker.h"
#include "tests/app/racer/race_fixture.h"

namespace {

using racertest::RacerFixture;

// Loads the race pictures for an empty level and registers the sounds with a local sound manager,
// so that a test can ask what is playing.
class Hud : public RacerFixture {
  protected:
    Hud() {
        set_ = racertest::racePictures(racertest::raceLevel({}));
        racertest::addSounds(*set_, sm_);
    }
    sound::SoundManager sm_;
    std::shared_ptr<assets::AssetSet> set_;
};

// The stand-in meter is 500 wide, so its ceiling is 480 and, above the minimum of 20,
// stage 2 starts at charge 140, stage 3 at 260 and stage 4 at 380.
TEST_F(Hud, MeterStagesLightOnceWithTheirSound) {
    BoostMeter meter(*set_, sm_);
    EXPECT_EQ(meter.maxCharge, 480);
    EXPECT_EQ(meter.getPosition(), 4);
    struct Step {
        int charge;  // charged to
        int stage;   // the highest picture shown
        const char* sound;
        int place;
    };
    // The steps come in pairs, one unit below a stage and exactly on it, so an off-by-one in a
    // comparison shows. Stages lie 480 / 4 = 120 apart, starting from 20.
    const Step steps[] = {{139, 1, nullptr, 4}, {140, 2, "charge_Low", 3},
                          {259, 2, nullptr, 3}, {260, 3, "charge_Medium", 2},
                          {379, 3, nullptr, 2}, {380, 4, "charge_High", 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.charge);
        // chargeMeter() adds to the charge, so the step passes the difference to reach its target
        // value.
        meter.chargeMeter(s.charge - meter.charge);
        EXPECT_EQ(meter.charge, s.charge);
        EXPECT_DOUBLE_EQ(meter.slider()->x(), s.charge);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(meter.stagePicture(n)->visible(), n <= s.stage);
        if (s.sound) {
            EXPECT_TRUE(sm_.isPlaying(s.sound));
            sm_.stopAll();
            // One more unit goes through the stage check again with its picture already shown.
            // Taking the unit off the field directly puts the charge back, so that the next
            // difference and the place check below still hold.
            meter.chargeMeter(1);
            meter.charge -= 1;
            EXPECT_FALSE(sm_.isPlaying(s.sound)) << "a stage already shown plays no sound again";
        }
        EXPECT_EQ(meter.getPosition(), s.place);
    }
    // From 380 this would make 580.
    meter.chargeMeter(200);
    EXPECT_EQ(meter.charge, 480) << "never above the ceiling";
    sm_.stopAll();
    meter.chargeMeter(6);
    EXPECT_EQ(meter.charge, 480);
    EXPECT_FALSE(sm_.isPlaying("charge_High")) << "a full meter does nothing";
}

TEST_F(Hud, ATapAtTheCeilingFillsItExactly) {
    BoostMeter meter(*set_, sm_);
    meter.chargeMeter(479);
    meter.chargeMeter(6);
    EXPECT_EQ(meter.charge, 480);
}

TEST_F(Hud, DrainingHidesOneStagePerCallAndStopsAtTheMinimum) {
    BoostMeter meter(*set_, sm_);
    meter.dropSlider(3);
    EXPECT_EQ(meter.charge, 20) << "the first drain lifts an untouched meter to the minimum";
    // The calls lead from 20 to 170, 300 and 440, crossing one stage threshold each.
    for (int charge : {150, 130, 140}) meter.chargeMeter(charge);  // 440: stages 2, 3 and 4
    sm_.stopAll();
    // The charge falls to the minimum at once, yet just the fourth picture goes. The next two
    // calls cannot lower the charge any more but still hide a picture each, so the display needs
    // three calls to catch up.
    meter.dropSlider(420);  // 20: below stage 2
    EXPECT_FALSE(meter.stagePicture(4)->visible());
    EXPECT_TRUE(meter.stagePicture(3)->visible());
    EXPECT_TRUE(meter.stagePicture(2)->visible());
    meter.dropSlider(3);
    EXPECT_FALSE(meter.stagePicture(3)->visible());
    EXPECT_TRUE(meter.stagePicture(2)->visible());
    meter.dropSlider(3);
    EXPECT_FALSE(meter.stagePicture(2)->visible());
    EXPECT_EQ(meter.charge, 20);
    EXPECT_EQ(meter.getPosition(), 4);
    for (const char* s : {"charge_Low", "charge_Medium", "charge_High"})
        EXPECT_FALSE(sm_.isPlaying(s)) << "draining is silent";
}

TEST_F(Hud, TheBadgeShowsOnePlaceAndComesBackWithTheNewOne) {
    auto holder = std::make_shared<LapsHolder>(*set_);
    LapsHolder& laps = *holder;
    EXPECT_EQ(laps.text(), "LAP 1/3");
    // Until a first place is reported, all four pictures are visible on top of one another.
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(laps.placePicture(n)->visible());
    auto badge = laps.badge();
    EXPECT_DOUBLE_EQ(badge->y(), 5);
    EXPECT_DOUBLE_EQ(badge->x(), 90);  // centred on the 300-wide panel
    laps.showPosition(3);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(laps.placePicture(n)->visible(), n == 3);
    // At 60 frames a second, 31 frames are slightly more than half a second, enough for the badge
    // to come to rest.
    frames(31);
    EXPECT_DOUBLE_EQ(badge->y(), -80 + 4);
    laps.hidePosition(2);
    // A larger y is lower on the stage. The old place has to stay on the badge while it sinks, so
    // the change is not seen early; the new picture is checked once the badge is back up.
    frames(20);
    EXPECT_GT(badge->y(), -76) << "going down";
    EXPECT_TRUE(laps.placePicture(3)->visible());
    frames(50);
    EXPECT_TRUE(laps.placePicture(2)->visible());
    EXPECT_FALSE(laps.placePicture(3)->visible());
    EXPECT_DOUBLE_EQ(badge->y(), -76);
}

class Markers : public Hud {
  protected:
    Markers() { Zentrova::setVisibleEdges(1024, 768); }  // the band 171 to 1195
    // The visible edges are static state that outlives the fixture, so the full width is put back
    // for the tests that follow.
    ~Markers() override { Zentrova::setVisibleEdges(1366, 768); }
    std::shared_ptr<PositionMarker> marker(const std::string& place) {
        auto m = std::make_shared<PositionMarker>(*set_, place);
        stage().addChild(m);
        return m;
    }
    std::shared_ptr<gpu::Sprite> rival(const std::string& name, double x) {
        auto r = std::make_shared<gpu::Sprite>();
        auto body = std::make_shared<gpu::Quad>(200, 100);
        r->addChild(body);
        // The pivot is the middle of the 200-wide body, so x is the rival's centre: it is off
        // screen beyond 1466 or below -100.
        r->setPivot(100, 50);
        r->setName(name);
        r->setPosition(x, 300);
        stage().addChild(r);
        return r;
    }
};

TEST_F(Markers, StartSmallAndInvisibleAtTheirPlacesHeight) {
    auto m = marker("3rd");
    EXPECT_EQ(m->thisPosition, 3);
    EXPECT_DOUBLE_EQ(m->y(), 450);
    EXPECT_DOUBLE_EQ(m->scaleX(), 0);
    EXPECT_FALSE(m->visible());
}

TEST_F(Markers, ARivalAheadShowsAtTheRightEdgeMirrored) {
    auto m = marker("1st");
    auto r = rival("Embermaw", 1500);  // off screen beyond 1366 + 100
    m->update(390, *r);
    EXPECT_TRUE(m->visible());
    // The band ends at 1366 - 171 = 1195, and the marker sits 50 inside it, at 1145.
    EXPECT_DOUBLE_EQ(m->x(), 1366 - 171 - 50);
    EXPECT_TRUE(m->right()->visible());
    EXPECT_FALSE(m->left()->visible());
    EXPECT_DOUBLE_EQ(m->right()->scaleX(), -1);
    EXPECT_TRUE(m->face(1)->visible());
    EXPECT_EQ(m->face(1)->name(), "Embermaw");
    EXPECT_FALSE(m->face(0)->visible());
    frames(31);
    m->update(390, *r);
    EXPECT_DOUBLE_EQ(m->scaleX(), 1);
    EXPECT_DOUBLE_EQ(m->face(1)->x(), 0) << "no face was shown when it appeared";
    m->hide(300);
    frames(30);
    EXPECT_FALSE(m->visible());
    // currentFace is chosen during an update, so the first appearance had no face to shift. After
    // the hiding, the face from last time is known and receives the offset.
    m->update(390, *r);
    EXPECT_DOUBLE_EQ(m->face(1)->x(), -6) << "the shown face gets the right edge's offset";
}

TEST_F(Markers, ARivalBehindShowsAtTheLeftEdgeAndHidesWhenBackOnScreen) {
    auto m = marker("4th");
    // At -101 the rival's right side is at -1, just out of view; at -99 it reaches 1 and counts as
    // on screen again.
    auto r = rival("Cragpaw", -101);
    m->update(390, *r);
    EXPECT_TRUE(m->visible());
    EXPECT_DOUBLE_EQ(m->x(), 171 + 50);
    EXPECT_TRUE(m->left()->visible());
    EXPECT_FALSE(m->right()->visible());
    EXPECT_TRUE(m->face(0)->visible());
    r->setX(-99);  // back on screen, but the marker is still growing
    frames(10);
    m->update(390, *r);
    EXPECT_TRUE(m->visible()) << "not hidden before it is fully grown";
    frames(25);
    // Hiding is decided in update() and not by passing frames, so this call is needed after the
    // growth has ended.
    m->update(390, *r);  // now fully grown: it shrinks towards the rival
    frames(25);
    EXPECT_FALSE(m->visible());
    EXPECT_DOUBLE_EQ(m->y(), 300);
    EXPECT_FALSE(m->tweening);
}

TEST_F(Markers, ARivalWithAnUnknownNameShowsNoFace) {
    auto m = marker("2nd");
    auto r = rival("Nobody", 2000);
    // A name without a face must leave the index at -1, because any other value would point at a
    // picture.
    m->update(390, *r);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m->face(i)->visible());
    EXPECT_EQ(m->currentFace, -1);
}

TEST_F(Markers, DriftBetweenTheEdgesOfTheStage) {
    auto m = marker("1st");
    auto r = rival("Cragpaw", 2000);
    m->update(390, *r);
    EXPECT_TRUE(m->tweening);
    // Counts frames until y equals the target exactly, which works because a finished tween lands
    // on its end value. The limit of 2000 stops the loop if it never gets there.
    auto framesUntil = [&](double y) {
        int n = 0;
        while (m->y() != y && n < 2000) {
            frames(1);
            ++n;
        }
        return n;
    };
    const int up = framesUntil(100);  // step 1: up to the circle's height in 8 s
    // 8 s at 60 frames a second are 480, with up to two frames allowed for starting and finishing;
    // 7.5 s give 450 in the same way.
    EXPECT_GE(up, 480);
    EXPECT_LE(up, 482);
    const int down = framesUntil(768 - 100);  // step 2: down in 7.5 s
    EXPECT_GE(down, 450);
    EXPECT_LE(down, 452);
}

}  // namespace
