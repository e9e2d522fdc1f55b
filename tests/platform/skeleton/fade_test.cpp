// Cross-fades: weights over the fade time, the data's own fade times, no fade, a fade
// started during another, and the blended pose.
#include <gtest/gtest.h>

#include "tests/platform/skeleton/figure_fixture.h"

namespace {

using skeleton_test::Rig;

// "left" holds x 0, "right" x 100, "quick" x 200 (and fades in over 0.1 s of its own);
// the armature's own fade is 0.3 s.
constexpr const char* kFades = R"({"armature": [{"name": "fig", "fadeTime": 0.3,
  "bone": [{"name": "b"}],
  "animation": [
    {"name": "left", "duration": 1, "playTimes": 0, "bone": [{"name": "b", "frame": [{"time": 0, "x": 0}]}]},
    {"name": "right", "duration": 1, "playTimes": 0, "bone": [{"name": "b", "frame": [{"time": 0, "x": 100}]}]},
    {"name": "quick", "duration": 1, "playTimes": 0, "fadeTime": 0.1,
     "bone": [{"name": "b", "frame": [{"time": 0, "x": 200}]}]}]}]})";

skeleton::ArmaturePtr playingLeft(Rig& rig) {
    auto fig = rig.build();
    EXPECT_TRUE(fig->gotoAndPlay("left", skeleton::kNoFade));
    fig->advanceTime(0.5);
    return fig;
}

TEST(CrossFade, WeightsMoveLinearlyOverTheFadeTime) {
    struct Row {
        double after, right, left, x;
    };
    const Row rows[] = {
        {0, 0, 1, 0},          {0.1, 0.25, 0.75, 25}, {0.2, 0.5, 0.5, 50},
        {0.3, 0.75, 0.25, 75}, {0.4, 1, 0, 100},      {1.0, 1, 0, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.after);
        Rig rig(kFades, {});
        auto fig = playingLeft(rig);
        ASSERT_TRUE(fig->gotoAndPlay("right", 0.4));
        fig->advanceTime(row.after);
        EXPECT_NEAR(fig->animation().weightOf("right"), row.right, 1e-9);
        EXPECT_NEAR(fig->animation().weightOf("left"), row.left, 1e-9);
        EXPECT_NEAR(fig->bonePose("b")->x, row.x, 1e-9);
        EXPECT_EQ(fig->lastAnimationName(), "right");
    }
}

TEST(CrossFade, FadedOutAnimationStops) {
    Rig rig(kFades, {});
    auto fig = playingLeft(rig);
    fig->gotoAndPlay("right", 0.4);
    fig->advanceTime(0.4);
    EXPECT_EQ(fig->animation().layers().size(), 1u);
}

TEST(CrossFade, DefaultsComeFromTheAnimationThenTheArmature) {
    struct Row {
        const char* animation;
        double after, weight;
    };
    // "right" has no fade of its own: the armature's 0.3 s; "quick" its own 0.1 s.
    const Row rows[] = {
        {"right", 0.15, 0.5}, {"right", 0.3, 1}, {"quick", 0.05, 0.5}, {"quick", 0.1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.animation) + " " + std::to_string(row.after));
        Rig rig(kFades, {});
        auto fig = playingLeft(rig);
        fig->gotoAndPlay(row.animation);
        fig->advanceTime(row.after);
        EXPECT_NEAR(fig->animation().weightOf(row.animation), row.weight, 1e-9);
    }
}

TEST(CrossFade, NoFadeSwitchesAtOnce) {
    Rig rig(kFades, {});
    auto fig = playingLeft(rig);
    fig->gotoAndPlay("right", skeleton::kNoFade);
    fig->advanceTime(0);
    EXPECT_EQ(fig->animation().weightOf("right"), 1);
    EXPECT_EQ(fig->animation().weightOf("left"), 0);
    EXPECT_EQ(fig->bonePose("b")->x, 100);
}

TEST(CrossFade, StartingPosesAtOnce) {
    // A figure built and started shows the animation's first frame before any time passes,
    // not its rest pose for a frame.
    Rig rig(kFades, {});
    auto fig = rig.build();
    EXPECT_EQ(fig->bonePose("b")->x, 0);
    fig->gotoAndPlay("right", skeleton::kNoFade);
    EXPECT_EQ(fig->bonePose("b")->x, 100);
    fig->gotoAndPlay("quick", 0.1);  // a fade starts from the pose shown
    EXPECT_EQ(fig->bonePose("b")->x, 100);
}

TEST(CrossFade, FirstAnimationNeedsNoFade) {
    Rig rig(kFades, {});
    auto fig = rig.build();
    fig->gotoAndPlay("right");
    fig->advanceTime(0.01);
    EXPECT_EQ(fig->animation().weightOf("right"), 1);
    EXPECT_EQ(fig->bonePose("b")->x, 100);
}

TEST(CrossFade, FadeDuringAFadeTakesEveryOutgoingWeightDown) {
    Rig rig(kFades, {});
    auto fig = playingLeft(rig);
    fig->gotoAndPlay("right", 0.4);
    fig->advanceTime(0.2);  // left 0.5, right 0.5
    fig->gotoAndPlay("quick", 0.2);
    fig->advanceTime(0.1);  // half of the new fade
    EXPECT_NEAR(fig->animation().weightOf("left"), 0.25, 1e-9);
    EXPECT_NEAR(fig->animation().weightOf("right"), 0.25, 1e-9);
    EXPECT_NEAR(fig->animation().weightOf("quick"), 0.5, 1e-9);
    EXPECT_NEAR(fig->bonePose("b")->x, 0 * 0.25 + 100 * 0.25 + 200 * 0.5, 1e-9);
    fig->advanceTime(0.1);
    EXPECT_NEAR(fig->bonePose("b")->x, 200, 1e-9);
    EXPECT_EQ(fig->animation().layers().size(), 1u);
}

TEST(CrossFade, TimeScaleSpeedsFadesAndPlayAlike) {
    Rig rig(kFades, {});
    auto fig = playingLeft(rig);
    fig->animation().setTimeScale(2);
    fig->gotoAndPlay("right", 0.4);
    fig->advanceTime(0.1);
    EXPECT_NEAR(fig->animation().weightOf("right"), 0.5, 1e-9);
    fig->animation().setTimeScale(0);
    fig->advanceTime(5);
    EXPECT_NEAR(fig->animation().weightOf("right"), 0.5, 1e-9);
}

}  // namespace
