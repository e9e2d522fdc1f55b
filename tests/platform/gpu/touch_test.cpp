/*
 * Sends synthetic pointer events and frames to a running display layer and checks which display
 * objects react. Each test puts its objects under the layer's stage, then asks hitTest directly or
 * lets listeners record what arrives. The listeners capture locals by reference, so no frame or
 * pointer event may be sent once the test body has ended. One test destroys the fixture's layer
 * and builds another to watch its root appear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu/button.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/quad.h"
#include "tests/platform/gpu/layer_fixture.h"

namespace {

using core::TouchPhase;
using gpu::Quad;
using gpu::Sprite;

class LayerTest : public gpu_test::LayerFixture {
  protected:
    // The output is exactly the stage, so device pixels are stage units.
    LayerTest() : LayerFixture(1366, 768) {}
};

// Two overlapping quads in a holder: "low" at 0..100, "high" at 50..150 (on top).
struct HitCase {
    const char* name;
    // Queried with y fixed at 50, so x alone picks the spot: 25 lies in low only, 75 in both
    // quads, 400 in neither and 2000 beyond the 1366 wide stage.
    double x;
    bool highVisible, highTouchable, holderTouchable, started;
    double highAlpha;
    const char* expected;  // name of what is hit, "stage", or "" for nothing
};

class HitTable : public LayerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTable, PicksTheTopmostHittableObject) {
    const HitCase& c = GetParam();
    auto holder = layer->stage()->addChild(std::make_shared<Sprite>());
    // Children added later lie on top, so high has to be added after low to cover it from 50 to
    // 100.
    auto low = holder->addChild(std::make_shared<Quad>(100, 100));
    auto high = holder->addChild(std::make_shared<Quad>(100, 100));
    low->setName("low");
    high->setName("high");
    high->setX(50);
    high->setVisible(c.highVisible);
    high->setTouchable(c.highTouchable);
    high->setAlpha(c.highAlpha);
    holder->setTouchable(c.holderTouchable);
    if (!c.started) layer->stop();
    gpu::DisplayObject* hit = layer->hitTest(c.x, 50);
    // Null is tested first because hit->name() would dereference it. The stage is told by its
    // address, as this test gives it no name.
    std::string got = hit == nullptr ? "" : hit == layer->stage().get() ? "stage" : hit->name();
    EXPECT_EQ(got, c.expected);
}

// Every row differs from overlapTop in a single input, so a failing row points at one rule. The
// lambda turns HitCase::name into the test's suffix, which GoogleTest wants unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, HitTable,
    ::testing::Values(HitCase{"overlapTop", 75, true, true, true, true, 1, "high"},
                      HitCase{"onlyLow", 25, true, true, true, true, 1, "low"},
                      HitCase{"hiddenPassesThrough", 75, false, true, true, true, 1, "low"},
                      HitCase{"untouchablePassesThrough", 75, true, false, true, true, 1, "low"},
                      HitCase{"alphaZeroStillHits", 75, true, true, true, true, 0, "high"},
                      HitCase{"untouchableHolderBlocksSubtree", 75, true, true, false, true, 1,
                              "stage"},
                      HitCase{"emptyStageArea", 400, true, true, true, true, 1, "stage"},
                      HitCase{"outsideTheStage", 2000, true, true, true, true, 1, ""},
                      HitCase{"stoppedHitsNothing", 75, true, true, true, false, 1, ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(LayerTest, ATouchStaysWithItsTargetWhenItMovesAway) {
    auto a = layer->stage()->addChild(std::make_shared<Quad>(100, 100));
    auto b = layer->stage()->addChild(std::make_shared<Quad>(100, 100));
    b->setX(200);
    std::vector<std::string> onA, onB;
    a->addEventListener("touch", [&](core::Event& e) {
        auto& te = static_cast<gpu::TouchEvent&>(e);
        // Nothing is recorded for an event that holds no touch for a.
        if (auto* t = te.getTouch(a.get())) {
            // Measured in a's own coordinates. As a sits at 0, the 250 stays 250, although that is
            // outside its width of 100.
            gpu::Point local = t->getLocation(a.get());
            // Gives entries such as "0@50". The numbers follow the order of the TouchPhase values:
            // Began is 0, Moved 1 and Ended 3.
            onA.push_back(std::to_string(static_cast<int>(t->phase)) + "@" +
                          std::to_string(static_cast<int>(local.x)));
        }
    });
    b->addEventListener("touch", [&](core::Event&) { onB.push_back("b"); });
    gpu_test::pointer(0, TouchPhase::Began, 50, 50);
    gpu_test::pointer(0, TouchPhase::Moved, 250, 50);  // over b now
    gpu_test::pointer(0, TouchPhase::Ended, 250, 50);
    EXPECT_EQ(onA, (std::vector<std::string>{"0@50", "1@250", "3@250"}));
    EXPECT_TRUE(onB.empty());
    // After the end the touch is gone: a stray move reaches nobody.
    gpu_test::pointer(0, TouchPhase::Moved, 50, 50);
    EXPECT_EQ(onA.size(), 3u);
}

TEST_F(LayerTest, SeveralTouchesAtOnceAndClaimedOnesIgnored) {
    auto a = layer->stage()->addChild(std::make_shared<Quad>(100, 100));
    std::vector<std::size_t> counts;
    std::vector<int> stationary;
    a->addEventListener("touch", [&](core::Event& e) {
        auto& te = static_cast<gpu::TouchEvent&>(e);
        counts.push_back(te.getTouches(a.get()).size());
        stationary.push_back(
            static_cast<int>(te.getTouches(a.get(), TouchPhase::Stationary).size()));
    });
    gpu_test::pointer(0, TouchPhase::Began, 10, 10);
    gpu_test::pointer(1, TouchPhase::Began, 20, 20);
    core::PointerEvent claimed;
    claimed.id = 2;
    claimed.x = claimed.y = 30;
    // Claimed before it is emitted, so the layer must pass over it. Otherwise the listener would
    // run a third time and both lists would gain a third entry.
    claimed.claimed = true;
    core::Input::instance().pointer.emit(claimed);
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2}));
    // When the second finger lands, the first has not changed, so it is reported as stationary
    // beside the new one.
    EXPECT_EQ(stationary, (std::vector<int>{0, 1}));
}

TEST_F(LayerTest, PointerPositionsGoThroughTheViewport) {
    // A 4:3 output: the stage is scaled to 1024/1366... of height 768 -> covers, cropped sides.
    layer->setViewport(core::Viewport::cover(1024, 768));
    auto a = layer->stage()->addChild(std::make_shared<Quad>(10, 10));
    // The scale is 768 / 768 = 1, and (1366 - 1024) / 2 = 171 units are cut off at each side. The
    // quad therefore covers device x 0 to 10; without the conversion, x 5 would miss it.
    a->setPosition(171, 0);
    int touches = 0;
    a->addEventListener("touch", [&](core::Event&) { ++touches; });
    gpu_test::pointer(0, TouchPhase::Began, 5, 5);  // device x 5 = stage x 176
    EXPECT_EQ(touches, 1);
}

TEST_F(LayerTest, ButtonTriggersOnReleaseOverItOnly) {
    auto tex = gpu::Texture::fromImage(core::Image(100, 40));
    auto button = layer->stage()->addChild(std::make_shared<gpu::Button>(tex));
    int triggered = 0;
    // Listening on the stage instead of the button also shows that the event travels up to the
    // ancestors.
    layer->stage()->addEventListener("triggered", [&](core::Event&) { ++triggered; });
    gpu_test::pointer(0, TouchPhase::Began, 50, 20);
    EXPECT_TRUE(button->isDown());
    // A pressed button shows its background at 0.9 of its size, so a width of 100 becomes 90.
    EXPECT_NEAR(button->background()->getBounds(button.get()).width, 90, 1e-9);
    gpu_test::pointer(0, TouchPhase::Ended, 50, 20);
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(button->isDown());
    gpu_test::pointer(0, TouchPhase::Began, 50, 20);
    gpu_test::pointer(0, TouchPhase::Moved, 500, 20);  // far away: lets go
    gpu_test::pointer(0, TouchPhase::Ended, 500, 20);
    // Still 1 from the first press: the second was released 400 units past the right edge.
    EXPECT_EQ(triggered, 1);
}

TEST_F(LayerTest, EnterFrameReachesOnlyObjectsOnTheStageWhileRunning) {
    auto on = layer->stage()->addChild(std::make_shared<Quad>(1, 1));
    // Has no parent, so it is not in the stage's tree and must get no frame events.
    auto off = std::make_shared<Quad>(1, 1);
    int onCount = 0, offCount = 0;
    on->addEventListener("enterFrame", [&](core::Event&) { ++onCount; });
    off->addEventListener("enterFrame", [&](core::Event&) { ++offCount; });
    gpu_test::runFrames(3);
    EXPECT_EQ(onCount, 3);
    layer->stop();
    // The frames go on after stop(), but the layer no longer passes them to its objects.
    gpu_test::runFrames(2);
    EXPECT_EQ(onCount, 3);
    EXPECT_EQ(offCount, 0);
}

TEST_F(LayerTest, RootIsCreatedOnTheNextFrame) {
    // The old layer must go first. With the assignment alone, the new one would be built while the
    // old still existed, and the old destructor would run last.
    layer.reset();
    int created = 0;
    layer = std::make_unique<gpu::DisplayLayer>([] {
        auto s = std::make_shared<Sprite>();
        s->setName("root");
        return s;
    });
    layer->rootCreated.connect([&](gpu::DisplayObject& r) {
        ++created;
        EXPECT_EQ(r.name(), "root");
        EXPECT_NE(r.stage(), nullptr);
    });
    // The root is still null before the first frame, which leaves time to connect to rootCreated.
    EXPECT_EQ(layer->root(), nullptr);
    // Two frames, so that a root made again in each frame would show up as a count of 2.
    gpu_test::runFrames(2);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(gpu::DisplayLayer::current(), layer.get());
}

}  // namespace
