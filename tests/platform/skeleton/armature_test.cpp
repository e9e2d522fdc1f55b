// The armature's display: bounds of the pose in any space (mirrored, scaled, turned),
// hiding bones, picture switches from slot keys, touches, and the world clock.
#include <gtest/gtest.h>

#include "platform/gpu/container.h"
#include "platform/skeleton/world_clock.h"
#include "tests/platform/skeleton/figure_fixture.h"

namespace {

using skeleton_test::PartSpec;
using skeleton_test::Rig;

// body 20 x 10 centred on (30, 0); head 10 x 10 centred on (30, -20), a child of the body;
// the sheep 8 x 6 with its top-left corner on (-50, 0).
constexpr const char* kFigure = R"({"armature": [{"name": "fig",
  "bone": [{"name": "root"}, {"name": "body", "parent": "root", "x": 30},
           {"name": "head", "parent": "body", "y": -20}, {"name": "SHEEP01", "parent": "root", "x": -50}],
  "slot": [
    {"name": "body", "bone": "body", "display": [{"part": "p/body"}]},
    {"name": "head", "bone": "head", "display": [{"part": "p/head"}, {"part": "p/head2"}]},
    {"name": "sheep", "bone": "SHEEP01", "display": [{"part": "p/sheep", "pivotX": 0, "pivotY": 0}]}],
  "animation": [{"name": "blink", "duration": 1, "playTimes": 0, "slot": [{"name": "head", "frame": [
    {"time": 0, "displayIndex": 0}, {"time": 0.5, "displayIndex": 1},
    {"time": 0.75, "displayIndex": 1, "visible": false}]}]}]}]})";

// Each entry is a name, a width, a height and a colour. Both head pictures have the same size, so
// switching between them leaves the bounds alone.
const std::vector<PartSpec> kParts = {{"p/body", 20, 10, 0xFF0000},
                                      {"p/head", 10, 10, 0x00FF00},
                                      {"p/head2", 10, 10, 0x0000FF},
                                      {"p/sheep", 8, 6, 0xFFFFFF}};

// Compares with a small tolerance because turning goes through sine and cosine, which don't give
// exact zeros for a quarter turn.
void expectRect(const gpu::Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(ArmatureBounds, AreThoseOfThePoseInTheParentsSpace) {
    struct Row {
        const char* name;
        double x, y, scaleX, scaleY, rotation;
        gpu::Rect expected;
    };
    // The pose spans x -50..40 and y -25..6 in the display's own space.
    const Row rows[] = {
        {"plain", 0, 0, 1, 1, 0, {-50, -25, 90, 31}},
        {"moved", 100, 50, 1, 1, 0, {50, 25, 90, 31}},
        {"mirrored and scaled", 100, 50, -2, 0.5, 0, {20, 37.5, 180, 15.5}},
        {"turned a quarter clockwise", 0, 0, 1, 1, 90, {-6, -50, 31, 90}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig(kFigure, kParts);
        auto fig = rig.build();
        auto parent = std::make_shared<gpu::Sprite>();
        parent->addChild(fig->display());
        // In the mirrored row x becomes 100 - 2x, so -50..40 turns into 20..200, and y becomes 50
        // + y / 2, so -25..6 turns into 37.5..53. The left edge of the result comes from the right
        // edge of the pose.
        fig->display()->setPosition(row.x, row.y);
        fig->display()->setScaleX(row.scaleX);
        fig->display()->setScaleY(row.scaleY);
        // Degrees, clockwise with y pointing down: a point (x, y) goes to (-y, x). The y range
        // -25..6 becomes x -6..25, and the x range becomes y -50..40.
        fig->display()->setRotation(row.rotation);
        const gpu::Rect& e = row.expected;
        expectRect(fig->display()->getBounds(parent.get()), e.x, e.y, e.width, e.height);
        // Without an argument the bounds are in the parent's space, so both calls must agree.
        expectRect(fig->display()->bounds(), e.x, e.y, e.width, e.height);
    }
}

// Chains two transforms. The mirror turns x -50..40 into -40..50; the holder then doubles and
// moves it to -70..110. The y range -25..6 becomes -30..32, which gives 180 x 62.
TEST(ArmatureBounds, InAFartherSpaceToo) {
    Rig rig(kFigure, kParts);
    auto fig = rig.build();
    auto root = std::make_shared<gpu::Sprite>();
    auto holder = root->addChild(std::make_shared<gpu::Sprite>());
    holder->setPosition(10, 20);
    holder->setScale(2);
    holder->addChild(fig->display());
    fig->display()->setScaleX(-1);
    expectRect(fig->display()->getBounds(root.get()), -70, -30, 180, 62);
}

// The expected rectangles are the union of the parts still shown. Without the head, the body
// covers y -5..5 and the sheep 0..6, so the union is 11 high. Hidden parts must not count towards
// the bounds.
TEST(BoneHiding, HidesTheBoneAndEverythingBelowIt) {
    struct Row {
        const char* bone;
        gpu::Rect expected;
    };
    const Row rows[] = {
        {"SHEEP01", {20, -25, 20, 30}},  // body and head stay
        {"head", {-50, -5, 90, 11}},     // body and sheep stay
        {"body", {-50, 0, 8, 6}},        // the head goes with the body
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bone);
        Rig rig(kFigure, kParts);
        auto fig = rig.build();
        EXPECT_TRUE(fig->setBoneVisible(row.bone, false));
        EXPECT_FALSE(fig->boneVisible(row.bone));
        const gpu::Rect& e = row.expected;
        expectRect(fig->display()->bounds(), e.x, e.y, e.width, e.height);
        // Showing the bone again must bring back the full pose, including the bones below it.
        fig->setBoneVisible(row.bone, true);
        expectRect(fig->display()->bounds(), -50, -25, 90, 31);
    }
}

// Posing the figure on each step must not undo a hide made by the caller. At 0.3 the head still
// shows its first picture, so only the sheep is missing from the bounds.
TEST(BoneHiding, StaysThroughAnimation) {
    Rig rig(kFigure, kParts);
    auto fig = rig.build();
    fig->setBoneVisible("SHEEP01", false);
    fig->gotoAndPlay("blink");
    fig->advanceTime(0.3);
    expectRect(fig->display()->bounds(), 20, -25, 20, 30);
}

TEST(BoneHiding, AnUnknownBoneIsLoggedAndChangesNothing) {
    // Made before the call whose log line it has to catch.
    skeleton_test::LogLines log;
    Rig rig(kFigure, kParts);
    auto fig = rig.build();
    EXPECT_FALSE(fig->setBoneVisible("SHEEP05", false));
    EXPECT_TRUE(log.contains("'fig' has no bone 'SHEEP05'"));
    expectRect(fig->display()->bounds(), -50, -25, 90, 31);
}

TEST(SlotKeys, SwitchAndHidePictures) {
    Rig rig(kFigure, kParts);
    auto fig = rig.build();
    // Taken from the atlas the figure was built with, so the checks below can compare texture
    // pointers rather than pixels.
    auto head2 = rig.factory.textureAtlas("parts")->getTexture("p/head2");
    fig->gotoAndPlay("blink");
    // 0.6 falls between the keys at 0.5 and 0.75, so the second picture is up. The next step
    // reaches 0.8, past the key that hides the slot.
    fig->advanceTime(0.6);
    const auto& parts = fig->display()->parts();
    // Parts stand in slot order, so index 1 is the head. The assertion guards that index.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].texture, head2);
    EXPECT_TRUE(parts[1].shown);
    fig->advanceTime(0.2);
    EXPECT_FALSE(fig->display()->parts()[1].shown);
    // The total is now 1.1, which wraps to 0.1 in a looping animation one second long, back under
    // the key at 0.
    fig->advanceTime(0.3);  // next pass: the first picture again
    EXPECT_NE(fig->display()->parts()[1].texture, head2);
    EXPECT_TRUE(fig->display()->parts()[1].shown);
}

// Hits are tested part by part, not against the overall bounds: (0, 0) lies inside those bounds
// but on no part. A hit returns the armature's display itself. A hidden bone's part can't be hit,
// and a display that isn't touchable gives null even over the body.
TEST(ArmatureTouch, HitsWhereAPartIsShown) {
    Rig rig(kFigure, kParts);
    auto fig = rig.build();
    auto& display = *fig->display();
    EXPECT_EQ(display.hitTest({30, 0}), &display);   // body
    EXPECT_EQ(display.hitTest({-46, 3}), &display);  // sheep
    EXPECT_EQ(display.hitTest({0, 0}), nullptr);     // between them
    fig->setBoneVisible("SHEEP01", false);
    EXPECT_EQ(display.hitTest({-46, 3}), nullptr);
    display.setTouchable(false);
    EXPECT_EQ(display.hitTest({30, 0}), nullptr);
}

TEST(ArmatureDispose, DrawsNothingAndIgnoresTime) {
    Rig rig(kFigure, kParts);
    auto fig = rig.build();
    fig->gotoAndPlay("blink");
    fig->dispose();
    // Disposing a second time must be harmless. The display can still be reached afterwards, but
    // it has no parts.
    fig->dispose();
    EXPECT_TRUE(fig->display()->parts().empty());
    EXPECT_TRUE(fig->display()->isDisposed());
    fig->advanceTime(1);
    EXPECT_TRUE(fig->display()->parts().empty());
}

TEST(WorldClock, AdvancesItsArmaturesByTheTimeGiven) {
    Rig rig(kFigure, kParts);
    auto a = rig.build(), b = rig.build(), c = rig.build();
    for (auto& f : {a, b, c}) f->gotoAndPlay("blink");
    skeleton::WorldClock clock;
    clock.add(a);
    clock.add(b);
    // Adding the same armature twice keeps one entry; otherwise b would move 0.5 in the first
    // step.
    clock.add(b);
    EXPECT_EQ(clock.size(), 2u);
    clock.advanceTime(0.25);
    EXPECT_NEAR(a->animation().currentTime(), 0.25, 1e-12);
    EXPECT_NEAR(b->animation().currentTime(), 0.25, 1e-12);
    // This figure plays but was not added to the clock, so nothing moves it.
    EXPECT_EQ(c->animation().currentTime(), 0);
    clock.remove(a.get());
    clock.advanceTime(0.25);
    EXPECT_NEAR(a->animation().currentTime(), 0.25, 1e-12);
    EXPECT_NEAR(b->animation().currentTime(), 0.5, 1e-12);
    clock.advanceTime(-3);
    // NaN compares false with everything, so a plain test for less than zero would let it through.
    // Both bad steps must leave the time at 0.5.
    clock.advanceTime(std::nan(""));
    EXPECT_NEAR(b->animation().currentTime(), 0.5, 1e-12);
    b->dispose();
    // The clock drops a disposed armature by the end of its next advance, without a call to
    // remove.
    clock.advanceTime(0.1);
    EXPECT_FALSE(clock.contains(b.get()));
}

TEST(WorldClock, ChangesMadeDuringAnAdvanceCountFromTheNext) {
    Rig rig(R"({"armature": [{"name": "fig", "bone": [{"name": "b"}], "animation": [
        {"name": "go", "duration": 1, "playTimes": 0, "event": [{"time": 0.1, "label": "e"}]}]}]})",
            {});
    auto first = rig.build(), second = rig.build(), late = rig.build();
    for (auto& f : {first, second, late}) f->gotoAndPlay("go");
    skeleton::WorldClock clock;
    clock.add(first);
    clock.add(second);
    // The step of 0.2 passes the event at 0.1, so this runs while the clock is going through its
    // list. The removed armature hasn't had its turn and gets no time; the added one waits for the
    // next advance.
    first->addFrameEventListener([&](const skeleton::FrameEvent&) {
        clock.remove(second.get());
        clock.add(late);
    });
    clock.advanceTime(0.2);
    EXPECT_EQ(second->animation().currentTime(), 0);
    EXPECT_EQ(late->animation().currentTime(), 0);
    // The first figure goes from 0.2 to 0.4 and doesn't pass the event again, so the list stays as
    // it is and the late figure gets its first 0.2.
    clock.advanceTime(0.2);
    EXPECT_NEAR(late->animation().currentTime(), 0.2, 1e-12);
}

}  // namespace
