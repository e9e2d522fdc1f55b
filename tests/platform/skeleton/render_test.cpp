// Drawing: parts land where the pose puts them, mirrored figures draw mirrored, hidden
// bones draw nothing, and every part of every figure from one atlas goes in one draw call.
#include <gtest/gtest.h>

#include "platform/gpu/change_tracker.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/quad.h"
#include "tests/platform/gpu/software_output.h"
#include "tests/platform/skeleton/figure_fixture.h"

namespace {

using skeleton_test::PartSpec;
using skeleton_test::Rig;

// A red body 20 x 10 centred 30 to the right of the origin, a green head 10 x 10 above it.
constexpr const char* kFigure = R"({"armature": [{"name": "fig",
  "bone": [{"name": "root"}, {"name": "body", "parent": "root", "x": 30},
           {"name": "head", "parent": "body", "y": -20}],
  "slot": [{"name": "body", "bone": "body", "display": [{"part": "body"}]},
           {"name": "head", "bone": "head", "display": [{"part": "head"}]}],
  "animation": [{"name": "nod", "duration": 1, "playTimes": 0, "bone": [{"name": "head",
    "frame": [{"time": 0, "y": 0}, {"time": 1, "y": 40}]}]}]}]})";

const std::vector<PartSpec> kParts = {{"body", 20, 10, 0xFF0000}, {"head", 10, 10, 0x00FF00}};

class ArmatureRender : public ::testing::Test {
  protected:
    void SetUp() override {
        gpu_test::resetFrameWorld();
        output = std::make_unique<gpu_test::SoftwareOutput>(1366, 768);
        output->clearEachFrame();
        layer = std::make_unique<gpu::DisplayLayer>();
        layer->start();
    }
    void TearDown() override {
        layer.reset();
        output.reset();
        gpu_test::resetFrameWorld();
    }
    skeleton::ArmaturePtr place(Rig& rig, double x, double y) {
        auto fig = rig.build();
        fig->display()->setPosition(x, y);
        layer->stage()->addChild(fig->display());
        return fig;
    }
    std::uint32_t at(int x, int y) {
        gpu_test::runFrames(1);
        return output->pixel(x, y);
    }
    std::unique_ptr<gpu_test::SoftwareOutput> output;
    std::unique_ptr<gpu::DisplayLayer> layer;
};

TEST_F(ArmatureRender, PartsLandWhereThePosePutsThem) {
    Rig rig(kFigure, kParts);
    place(rig, 100, 100);
    EXPECT_EQ(at(130, 100), 0xFF0000u);  // body
    EXPECT_EQ(at(130, 80), 0x00FF00u);   // head
    EXPECT_EQ(at(100, 100), 0x000000u);  // nothing at the origin
    EXPECT_EQ(at(145, 100), 0x000000u);  // past the body's right edge
}

TEST_F(ArmatureRender, AMirroredFigureDrawsMirrored) {
    Rig rig(kFigure, kParts);
    auto fig = place(rig, 200, 100);
    fig->display()->setScaleX(-1);
    EXPECT_EQ(at(170, 100), 0xFF0000u);
    EXPECT_EQ(at(230, 100), 0x000000u);
}

TEST_F(ArmatureRender, FollowsTheAnimationAndHidesBones) {
    Rig rig(kFigure, kParts);
    auto fig = place(rig, 100, 100);
    fig->gotoAndPlay("nod");
    fig->advanceTime(0.5);  // the head has come down 20, over the body
    EXPECT_EQ(at(130, 100), 0x00FF00u);
    fig->setBoneVisible("head", false);
    EXPECT_EQ(at(130, 100), 0xFF0000u);
    fig->setBoneVisible("body", false);
    EXPECT_EQ(at(130, 100), 0x000000u);
}

TEST_F(ArmatureRender, AlphaOfTheDisplayApplies) {
    Rig rig(kFigure, kParts);
    auto fig = place(rig, 100, 100);
    fig->display()->setAlpha(0.5);
    std::uint32_t c = at(130, 100);
    EXPECT_NEAR(static_cast<int>(c >> 16), 128, 2);
    EXPECT_EQ(c & 0xFFFF, 0u);
}

TEST_F(ArmatureRender, EveryFigureOfOneAtlasDrawsInOneCall) {
    Rig rig(kFigure, kParts);
    std::vector<skeleton::ArmaturePtr> figs;
    for (int i = 0; i < 12; ++i) {
        figs.push_back(place(rig, 20 + i * 30, 60 + (i % 3) * 60));
        figs.back()->gotoAndPlay("nod");
        figs.back()->advanceTime(0.1 * i);
        figs.back()->display()->setScaleX(i % 2 ? -1 : 1);
    }
    gpu_test::runFrames(1);
    EXPECT_EQ(layer->lastDrawCalls(), 1);
    // A second atlas adds one run, when its figures come after the first atlas's.
    Rig other(kFigure, {{"body", 20, 10, 0x0000FF}, {"head", 10, 10, 0xFFFF00}});
    for (int i = 0; i < 3; ++i) figs.push_back(place(other, 40 + i * 100, 250));
    gpu_test::runFrames(1);
    EXPECT_EQ(layer->lastDrawCalls(), 2);
}

TEST_F(ArmatureRender, PartsScaledFarOffTheScreenAreLeftOut) {
    // Each bone multiplies its parent's scale by 1000: the fourth is 1e12 times the first.
    Rig rig(R"({"armature": [{"name": "fig", "bone": [{"name": "a"},
        {"name": "b", "parent": "a", "scaleX": 1000, "scaleY": 1000, "x": 1},
        {"name": "c", "parent": "b", "scaleX": 1000, "scaleY": 1000, "x": 1},
        {"name": "d", "parent": "c", "scaleX": 1000, "scaleY": 1000, "x": 1},
        {"name": "e", "parent": "d", "scaleX": 1000, "scaleY": 1000, "x": 1}],
      "slot": [{"name": "a", "bone": "a", "display": [{"part": "body"}]},
               {"name": "e", "bone": "e", "display": [{"part": "head"}]}]}]})",
            kParts);
    place(rig, 100, 100);
    EXPECT_EQ(at(100, 100), 0xFF0000u);  // the sane part still draws
    EXPECT_EQ(layer->lastDrawCalls(), 1);
}

TEST_F(ArmatureRender, AStillPoseLeavesTheFrameUnchanged) {
    Rig rig(kFigure, kParts);
    auto fig = place(rig, 100, 100);
    fig->gotoAndPlay("nod");
    gpu_test::runFrames(1);
    auto before = gpu::changeCount();
    fig->advanceTime(0);
    EXPECT_EQ(gpu::changeCount(), before);
    fig->advanceTime(0.1);
    EXPECT_NE(gpu::changeCount(), before);
}

}  // namespace
