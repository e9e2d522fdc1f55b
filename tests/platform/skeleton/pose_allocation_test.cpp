// Every frame the world clock steps each figure of a scene (the race's four dragons, the
// target game's ten): once a figure has posed, posing it again allocates nothing.
#include <gtest/gtest.h>

#include "platform/skeleton/world_clock.h"
#include "tests/platform/skeleton/figure_fixture.h"
#include "tests/support/counting_new.h"

namespace {

using skeleton_test::Rig;

// Two bones, a part on each, a looping swing and a cross-fade into a second loop.
constexpr const char* kSwinging = R"({"armature": [{"name": "fig",
  "bone": [{"name": "body"}, {"name": "arm", "parent": "body", "x": 10}],
  "slot": [{"name": "body", "bone": "body", "display": [{"part": "p/body"}]},
           {"name": "arm", "bone": "arm", "display": [{"part": "p/arm"}]}],
  "animation": [
    {"name": "swing", "duration": 1, "playTimes": 0, "bone": [
      {"name": "arm", "frame": [{"time": 0, "rotation": 0}, {"time": 0.5, "rotation": 90}]}]},
    {"name": "sway", "duration": 1, "playTimes": 0, "bone": [
      {"name": "body", "frame": [{"time": 0, "x": 0}, {"time": 0.5, "x": 20}]}]}]}]})";

TEST(PoseAllocation, SteppingPosedFiguresAllocatesNothing) {
    Rig rig(kSwinging, {{"p/body", 20, 10, 0xFF0000}, {"p/arm", 12, 4, 0x00FF00}});
    skeleton::WorldClock clock;
    auto first = rig.build();
    auto second = rig.build();
    ASSERT_TRUE(first && second);
    clock.add(first);
    clock.add(second);
    ASSERT_TRUE(first->gotoAndPlay("swing", skeleton::kNoFade));
    ASSERT_TRUE(second->gotoAndPlay("swing", skeleton::kNoFade));
    ASSERT_TRUE(second->gotoAndPlay("sway", 10.0));  // a long cross-fade: two layers all along
    for (int i = 0; i < 5; ++i) clock.advanceTime(1.0 / 60);  // warm-up
    const double armBefore = first->bonePose("arm")->rotation;
    const long long before = testsupport::allocationCount();
    for (int i = 0; i < 120; ++i) clock.advanceTime(1.0 / 60);
    EXPECT_EQ(testsupport::allocationCount() - before, 0);
    EXPECT_NE(first->bonePose("arm")->rotation, armBefore) << "the figures did move";
    EXPECT_EQ(second->animation().layers().size(), 2u);
}

}  // namespace
