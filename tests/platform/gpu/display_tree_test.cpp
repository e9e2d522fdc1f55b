/*
 * Builds small trees of sprites and quads in memory and checks child lists, bounds, named numeric
 * properties, space conversion and lookup by path, with no frame loop and no output. Containers
 * share ownership of their children, while a child reports its parent as a plain pointer, so
 * several tests watch that link when a child moves, is removed or outlives the parent. Bounds and
 * conversions rest on one transform: subtract the pivot, scale, rotate, add the position. Writing
 * a width or height works through the same transform by changing the scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu/container.h"
#include "platform/gpu/find_by_path.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/stage.h"

namespace {

using gpu::Quad;
using gpu::Sprite;

TEST(DisplayTree, ChildOrderAndIndexOperations) {
    auto parent = std::make_shared<Sprite>();
    auto a = parent->addChild(std::make_shared<Quad>(10, 10));
    auto b = parent->addChild(std::make_shared<Quad>(10, 10));
    // Inserting at 0 pushes the two earlier children up by one, so the order is now c, a, b.
    auto c = parent->addChildAt(std::make_shared<Quad>(10, 10), 0);
    a->setName("a");
    EXPECT_EQ(parent->numChildren(), 3);
    EXPECT_EQ(parent->getChildIndex(c.get()), 0);
    EXPECT_EQ(parent->getChildIndex(a.get()), 1);
    // The index is the final place: c goes from 0 to 2, the others close the gap, and the order
    // becomes a, b, c.
    parent->setChildIndex(c.get(), 2);
    EXPECT_EQ(parent->getChildAt(2), c);
    EXPECT_EQ(parent->getChildByName("a"), a);
    EXPECT_EQ(parent->getChildByName("zz"), nullptr);
    // Removal alone only detaches, so b stays usable; the extra true passed for a below disposes
    // it as well.
    parent->removeChild(b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_FALSE(b->isDisposed());
    parent->removeChild(a, true);
    EXPECT_TRUE(a->isDisposed());
    EXPECT_EQ(parent->numChildren(), 1);
}

TEST(DisplayTree, AddingToAnotherParentMovesTheChild) {
    auto p1 = std::make_shared<Sprite>();
    auto p2 = std::make_shared<Sprite>();
    auto q = p1->addChild(std::make_shared<Quad>(1, 1));
    p2->addChild(q);
    EXPECT_EQ(p1->numChildren(), 0);
    EXPECT_EQ(q->parent(), p2.get());
    // No cycles: a container cannot be put below itself.
    auto inner = p2->addChild(std::make_shared<Sprite>());
    // p2 is already inner's parent here. The add is refused and p2 stays a root; in a ring, a walk
    // up the parents would never end.
    inner->addChild(p2);
    EXPECT_EQ(p2->parent(), nullptr);
}

TEST(DisplayTree, ChildrenOutlivingTheirParentForgetIt) {
    auto q = std::make_shared<Quad>(1, 1);
    {
        // This is the parent's last owner, so the sprite dies at the closing brace while q lives
        // on; a link left in q would dangle.
        auto p = std::make_shared<Sprite>();
        p->addChild(q);
    }
    EXPECT_EQ(q->parent(), nullptr);
}

TEST(DisplayTree, DisposeIsIdempotentAndReachesChildren) {
    auto p = std::make_shared<Sprite>();
    auto q = p->addChild(std::make_shared<Quad>(1, 1));
    int calls = 0;
    // Disposing p must also silence q's listeners: the later dispatch reaches nobody and the count
    // stays 0.
    q->addEventListener("x", [&](core::Event&) { ++calls; });
    p->dispose();
    p->dispose();
    EXPECT_TRUE(q->isDisposed());
    q->dispatchEventWith("x");
    EXPECT_EQ(calls, 0);
}

struct BoundsCase {
    const char* name;
    // Rotation is in degrees, positive clockwise because y points down.
    double x, y, pivotX, pivotY, scaleX, scaleY, rotation;
    gpu::Rect expected;
};

class QuadBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(QuadBounds, InParentSpace) {
    const BoundsCase& c = GetParam();
    auto parent = std::make_shared<Sprite>();
    auto q = parent->addChild(std::make_shared<Quad>(100, 50));
    q->setPosition(c.x, c.y);
    q->setPivot(c.pivotX, c.pivotY);
    q->setScaleX(c.scaleX);
    q->setScaleY(c.scaleY);
    q->setRotation(c.rotation);
    // In the "pivot" row the left edge is 0 - 50 + 10 = -40 and the top is 0 - 25 + 20 = -5.
    gpu::Rect b = q->bounds();
    EXPECT_NEAR(b.x, c.expected.x, 1e-9);
    EXPECT_NEAR(b.y, c.expected.y, 1e-9);
    EXPECT_NEAR(b.width, c.expected.width, 1e-9);
    EXPECT_NEAR(b.height, c.expected.height, 1e-9);
    // The width is that of the box in the parent's space, not the quad's own: turned by 90
    // degrees, the 100 by 50 quad reports 50.
    EXPECT_NEAR(q->width(), c.expected.width, 1e-9);
}

// A clockwise quarter turn sends (x, y) to (-y, x), so x runs from -50 to 0 and y from 0 to 100.
// Mirroring puts x between -100 and 0, yet the box keeps a positive width.
INSTANTIATE_TEST_SUITE_P(
    Table, QuadBounds,
    ::testing::Values(BoundsCase{"plain", 10, 20, 0, 0, 1, 1, 0, {10, 20, 100, 50}},
                      BoundsCase{"pivot", 10, 20, 50, 25, 1, 1, 0, {-40, -5, 100, 50}},
                      BoundsCase{"scaled", 0, 0, 0, 0, 2, 0.5, 0, {0, 0, 200, 25}},
                      BoundsCase{"mirrored", 0, 0, 0, 0, -1, 1, 0, {-100, 0, 100, 50}},
                      BoundsCase{"clockwise90", 0, 0, 0, 0, 1, 1, 90, {-50, 0, 50, 100}},
                      BoundsCase{"pivotRotated180", 0, 0, 50, 25, 1, 1, 180, {-50, -25, 100, 50}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(DisplayTree, ContainerBoundsIncludeHiddenAndTransparentChildren) {
    auto p = std::make_shared<Sprite>();
    auto a = p->addChild(std::make_shared<Quad>(10, 10));
    auto b = p->addChild(std::make_shared<Quad>(10, 10));
    // This quad ends at (100, 50). Leaving out the hidden one would shrink the result to 10 by 10.
    b->setPosition(90, 40);
    b->setVisible(false);
    a->setAlpha(0);
    gpu::Rect r = p->getBounds(p.get());
    EXPECT_EQ(r, (gpu::Rect{0, 0, 100, 50}));
}

TEST(DisplayTree, EveryAnimatedPropertyReadsBackWhatWasWritten) {
    struct Case {
        const char* name;
        double value;
    } cases[] = {{"x", 12.5},     {"y", -3},       {"pivotX", 4},  {"pivotY", 5},
                 {"scaleX", 1.5}, {"scaleY", 0.5}, {"scale", 2},   {"rotation", 30},
                 {"alpha", 0.25}, {"width", 200},  {"height", 20}, {"visible", 0},
                 {"touchable", 0}};
    auto parent = std::make_shared<Sprite>();  // width and height are in the parent's space
    for (const Case& c : cases) {
        auto q = parent->addChild(std::make_shared<Quad>(100, 50));
        // No case writes -1, so a getter that reports success without storing a value is noticed.
        double v = -1;
        ASSERT_TRUE(q->setProperty(c.name, c.value)) << c.name;
        ASSERT_TRUE(q->getProperty(c.name, v)) << c.name;
        EXPECT_DOUBLE_EQ(v, c.value) << c.name;
    }
    auto q = std::make_shared<Quad>(100, 50);
    ASSERT_TRUE(q->setProperty("scale", 3));
    EXPECT_DOUBLE_EQ(q->scaleX(), 3);
    EXPECT_DOUBLE_EQ(q->scaleY(), 3);
    double untouched = 7;
    // An unknown name returns false and leaves the output argument as it was.
    EXPECT_FALSE(q->getProperty("nonsense", untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(DisplayTree, WritingWidthScalesAndKeepsMirroring) {
    auto q = std::make_shared<Quad>(100, 50);
    q->setWidth(50);
    EXPECT_DOUBLE_EQ(q->scaleX(), 0.5);
    q->setScaleX(-2);
    // The width is 200 at a scale of -2. Asking for 300 gives a scale of 300 / 100 = 3, and the
    // minus sign is kept.
    q->setWidth(300);
    EXPECT_DOUBLE_EQ(q->scaleX(), -3);
    double v = 0;
    ASSERT_TRUE(q->setProperty("height", 100));
    ASSERT_TRUE(q->getProperty("scaleY", v));
    EXPECT_DOUBLE_EQ(v, 2);
    EXPECT_FALSE(q->setProperty("nonsense", 1));
}

TEST(DisplayTree, SpacesConvertBothWays) {
    auto stage = std::make_shared<gpu::Stage>();
    auto holder = stage->addChild(std::make_shared<Sprite>());
    holder->setPosition(100, 100);
    holder->setScale(2);
    auto q = holder->addChild(std::make_shared<Quad>(10, 10));
    q->setPosition(5, 5);
    // Each step up applies scale before position: (1 + 5) * 2 + 100 = 112.
    gpu::Point g = q->localToGlobal({1, 1});
    EXPECT_DOUBLE_EQ(g.x, 112);
    gpu::Point back = q->globalToLocal(g);
    EXPECT_NEAR(back.x, 1, 1e-12);
    gpu::Rect inHolder = q->getBounds(holder.get());
    EXPECT_EQ(inHolder, (gpu::Rect{5, 5, 10, 10}));
    gpu::Rect onStage = q->getBounds(stage.get());
    EXPECT_EQ(onStage, (gpu::Rect{110, 110, 20, 20}));
    // The box covers the stage's contents, here just q, so it starts at q's own origin; the
    // stage's corner would be at (0 - 110) / 2 = -55.
    gpu::Rect stageInQ = stage->getBounds(q.get());
    EXPECT_NEAR(stageInQ.x, 0, 1e-12);
}

TEST(DisplayTree, FindByPathFollowsNames) {
    auto root = std::make_shared<Sprite>();
    root->setName("root");
    auto menu = root->addChild(std::make_shared<Sprite>());
    menu->setName("menu");
    auto play = menu->addChild(std::make_shared<Quad>(1, 1));
    play->setName("playButton");
    // A path may start with the name of the root itself or with that of one of its children.
    EXPECT_EQ(gpu::findByPath(root, "root/menu/playButton"), play);
    EXPECT_EQ(gpu::findByPath(root, "menu/playButton"), play);
    EXPECT_EQ(gpu::findByPath(root, "root/menu/nothing"), nullptr);
    EXPECT_EQ(gpu::findByPath(root, "root"), root);
}

}  // namespace
