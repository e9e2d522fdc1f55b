// How a pose follows its keys: linear and eased tweens between keys, values on keys, step
// keys, loops, finite play counts and completion.
#include "platform/skeleton/pose.h"

#include <gtest/gtest.h>

#include "tests/platform/skeleton/figure_fixture.h"

namespace {

using skeleton_test::Rig;

// The bone "arm" rests at x 10; "keys" runs x offsets 0, 100 (quadIn to the next),
// 200 (held), 300 over 3 s once; "spin" turns a full circle a second forever; "twice"
// stretches x from 1 to 3 in a second, two passes.
constexpr const char* kPoses = R"({"name": "poses", "armature": [{"name": "fig",
  "bone": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "y": 5}],
  "animation": [
    {"name": "keys", "duration": 3, "playTimes": 1, "bone": [{"name": "arm", "frame": [
      {"time": 0, "x": 0}, {"time": 1, "x": 100, "ease": "quadIn"},
      {"time": 2, "x": 200, "ease": "step"}, {"time": 3, "x": 300}]}]},
    {"name": "spin", "duration": 1, "playTimes": 0, "bone": [{"name": "arm", "frame": [
      {"time": 0, "rotation": 0}, {"time": 1, "rotation": 360}]}]},
    {"name": "twice", "duration": 1, "playTimes": 2, "bone": [{"name": "arm", "frame": [
      {"time": 0, "scaleX": 1}, {"time": 1, "scaleX": 3}]}]}]}]})";

struct Row {
    const char* animation;
    double seconds;
    double x, rotation, scaleX;
    bool complete;
};

const Row kRows[] = {
    {"keys", 0, 10, 0, 1, false},     // on the first key
    {"keys", 0.25, 35, 0, 1, false},  // a quarter of the linear tween
    {"keys", 1, 110, 0, 1, false},    // on the second key
    {"keys", 1.5, 135, 0, 1, false},  // quadIn halfway: a quarter of the way
    {"keys", 1.75, 166.25, 0, 1, false},
    {"keys", 2, 210, 0, 1, false},     // on the step key
    {"keys", 2.5, 210, 0, 1, false},   // held
    {"keys", 2.99, 210, 0, 1, false},  // still held just before the last key
    {"keys", 3, 310, 0, 1, true},      // the last key: done
    {"keys", 7, 310, 0, 1, true},      // stays on it
    {"spin", 0.25, 10, 90, 1, false},
    {"spin", 1.25, 10, 90, 1, false},   // second pass
    {"spin", 10.5, 10, 180, 1, false},  // a loop never completes
    {"twice", 0.5, 10, 0, 2, false},
    {"twice", 1.5, 10, 0, 2, false},  // second pass, same place
    {"twice", 1.75, 10, 0, 2.5, false},
    {"twice", 2, 10, 0, 3, true},  // both passes played
    {"twice", 4, 10, 0, 3, true},
};

TEST(Pose, FollowsTheKeysInOneStepAndInTwo) {
    for (const Row& row : kRows) {
        for (int steps : {1, 2}) {
            SCOPED_TRACE(std::string(row.animation) + " at " + std::to_string(row.seconds) +
                         " in " + std::to_string(steps) + " steps");
            Rig rig(kPoses, {});
            auto fig = rig.build();
            ASSERT_TRUE(fig);
            ASSERT_TRUE(fig->gotoAndPlay(row.animation, skeleton::kNoFade));
            for (int i = 0; i < steps; ++i) fig->advanceTime(row.seconds / steps);
            auto arm = fig->bonePose("arm");
            ASSERT_TRUE(arm);
            EXPECT_NEAR(arm->x, row.x, 1e-9);
            EXPECT_NEAR(arm->y, 5, 1e-9);
            EXPECT_NEAR(arm->rotation, row.rotation, 1e-9);
            EXPECT_NEAR(arm->scaleX, row.scaleX, 1e-9);
            EXPECT_EQ(fig->isComplete(), row.complete);
        }
    }
}

TEST(Pose, OneKeyHoldsAndBeforeTheFirstKeyTheFirstHolds) {
    skeleton::BoneTimeline t;
    t.keys.push_back({0.5, {4, 0, 0, 1, 1}, {}});
    EXPECT_EQ(skeleton::sampleBone(t, 0).x, 4);
    EXPECT_EQ(skeleton::sampleBone(t, 9).x, 4);
    t.keys.push_back({1.5, {8, 0, 0, 1, 1}, {}});
    EXPECT_EQ(skeleton::sampleBone(t, 0.2).x, 4);
    EXPECT_EQ(skeleton::sampleBone(t, 1).x, 6);
    EXPECT_EQ(skeleton::sampleBone(t, 2).x, 8);
}

TEST(Pose, EaseOutRunsAheadOfLinear) {
    skeleton::BoneTimeline t;
    skeleton::KeyEase out;
    out.curve = tween::Ease("quadOut");
    t.keys.push_back({0, {0, 0, 0, 1, 1}, out});
    t.keys.push_back({1, {100, 0, 0, 1, 1}, {}});
    EXPECT_NEAR(skeleton::sampleBone(t, 0.5).x, 75, 1e-9);
}

TEST(Pose, ChildBonesFollowTheirParentsPlacement) {
    Rig rig(R"({"armature": [{"name": "fig", "bone": [
        {"name": "root", "x": 100, "rotation": 90},
        {"name": "arm", "parent": "root", "x": 10, "scaleX": 2},
        {"name": "hand", "parent": "arm", "x": 5}]}]})",
            {});
    auto fig = rig.build();
    ASSERT_TRUE(fig);
    // Turned a quarter clockwise: the arm's x runs down the display's y.
    auto arm = fig->boneMatrix("arm");
    ASSERT_TRUE(arm);
    gpu::Point armAt = arm->apply(0, 0);
    EXPECT_NEAR(armAt.x, 100, 1e-9);
    EXPECT_NEAR(armAt.y, 10, 1e-9);
    // The hand sits 5 along the arm, which the arm's scale doubles.
    gpu::Point handAt = fig->boneMatrix("hand")->apply(0, 0);
    EXPECT_NEAR(handAt.x, 100, 1e-9);
    EXPECT_NEAR(handAt.y, 20, 1e-9);
}

}  // namespace
