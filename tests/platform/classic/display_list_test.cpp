/*
 * Checks the classic display objects from the outside: sprites are built, placed and nested, then
 * asked for properties, bounds, hits and pixels. The geometry and hit tests build a private root
 * that never reaches a stage. The event and drawing tests go through Layer::instance(), which
 * outlives them, so they empty its native stage and overlay before they start. There a pointer
 * event enters at handlePointer, which finds the target, calls its listeners and sets claimed on
 * the event when something was hit.
 */
#include <gtest/gtest.h>

#include "platform/classic/bitmap.h"
#include "platform/classic/hit_test.h"
#include "platform/classic/simple_button.h"
#include "platform/classic/stage.h"
#include "platform/classic/text_field.h"
#include "platform/core/log.h"
#include "platform/core/viewport.h"

namespace classic {
namespace {

// The rectangle starts at the sprite's own origin and x, y become its position, so rotation and
// scale act about its top left corner.
std::shared_ptr<Sprite> box(double x, double y, double w, double h,
                            std::uint32_t color = 0xFF0000) {
    auto s = Sprite::create();
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, w, h);
    s->setPosition(x, y);
    return s;
}

TEST(DisplayList, EveryAnimatedPropertyReadsBackWhatWasWritten) {
    struct Case {
        const char* name;
        double value;
    } cases[] = {{"x", 12.5},    {"y", -3},        {"scaleX", 1.5}, {"scaleY", 0.5},
                 {"scale", 2},   {"rotation", 30}, {"alpha", 0.25}, {"width", 200},
                 {"height", 20}, {"visible", 0}};
    for (const Case& c : cases) {
        auto s = box(0, 0, 100, 50);
        double v = -1;
        ASSERT_TRUE(s->setProperty(c.name, c.value)) << c.name;
        ASSERT_TRUE(s->getProperty(c.name, v)) << c.name;
        EXPECT_DOUBLE_EQ(v, c.value) << c.name;
    }
    auto s = box(0, 0, 100, 50);
    ASSERT_TRUE(s->setProperty("scale", 3));
    EXPECT_DOUBLE_EQ(s->scaleX(), 3);
    EXPECT_DOUBLE_EQ(s->scaleY(), 3);
    // A name that cannot be animated makes both calls return false. The 7 shows that a failed read
    // leaves the output argument as it was.
    double untouched = 7;
    EXPECT_FALSE(s->getProperty("pivotX", untouched));
    EXPECT_FALSE(s->setProperty("pivotX", 1));
    EXPECT_EQ(untouched, 7);
}

TEST(DisplayList, ChildrenOrderNamesAndContains) {
    auto root = Sprite::create();
    auto a = box(0, 0, 1, 1), b = box(0, 0, 1, 1), c = box(0, 0, 1, 1);
    a->setName("a"), b->setName("b"), c->setName("c");
    root->addChild(a);
    root->addChild(b);
    // Inserting at 0 pushes the others up, so the order is c, a, b. Moving c to index 2 gives a,
    // b, c: the index is the place c has after the move.
    root->addChildAt(c, 0);
    EXPECT_EQ(root->getChildAt(0), c);
    EXPECT_EQ(root->getChildByName("b"), b);
    root->setChildIndex(c, 2);
    EXPECT_EQ(root->getChildIndex(c.get()), 2);
    b->addChild(Sprite::create());
    EXPECT_TRUE(root->contains(b->getChildAt(0).get()));
    EXPECT_FALSE(b->contains(a.get()));
    b->addChild(a);  // moves
    EXPECT_EQ(root->numChildren(), 2);
    EXPECT_EQ(a->parent(), b.get());
    root->removeChildren();
    EXPECT_EQ(b->parent(), nullptr);
}

TEST(DisplayList, CoordinatesAndBounds) {
    auto root = Sprite::create();
    auto parent = box(100, 50, 10, 10);
    parent->setScale(2);
    auto child = box(5, 5, 10, 20);
    child->setRotation(90);
    parent->addChild(child);
    root->addChild(parent);
    // The child's origin is at (5, 5) in a parent scaled by 2 at (100, 50): 100 + 5 * 2 = 110 and
    // 50 + 5 * 2 = 60.
    Point g = child->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(g.x, 110);
    EXPECT_DOUBLE_EQ(g.y, 60);
    Point back = child->globalToLocal(g);
    EXPECT_NEAR(back.x, 0, 1e-9);
    // Turned by 90 degrees, the 10 x 20 box spans x -20 to 0 and y 0 to 10. Moved by 5 that is -15
    // to 5 and 5 to 15, and in root's units 70 to 110 and 60 to 80.
    Rect r = child->getBounds(root.get());
    EXPECT_NEAR(r.x, 70, 1e-9);
    EXPECT_NEAR(r.width, 40, 1e-9);
    EXPECT_NEAR(r.height, 20, 1e-9);
    child->setFilters({GlowFilter{0xFFFFFF, 1, 8, 8, 2, 2}});
    Rect grown = child->getBounds(root.get(), true);
    EXPECT_GT(grown.width, r.width);
    parent->setWidth(40);
    EXPECT_NEAR(parent->width(), 40, 1e-9);
}

TEST(DisplayList, HitTestsWithMasksAndHiddenParents) {
    auto root = Sprite::create();
    auto holder = Sprite::create();
    auto circle = Sprite::create();
    circle->graphics().beginFill(0x00FF00);
    circle->graphics().drawCircle(50, 50, 50);
    holder->addChild(circle);
    root->addChild(holder);
    struct Case {
        double x, y;
        bool bounds, shape;
    } plain[] = {{50, 50, true, true}, {5, 5, true, false}, {150, 50, false, false}};
    // Point (5, 5) is in the circle's 100 x 100 box but about 64 from its centre, beyond the
    // radius of 50, so the bounds test hits and the shape test misses.
    for (const Case& c : plain) {
        EXPECT_EQ(circle->hitTestPoint(c.x, c.y, false), c.bounds) << c.x << "," << c.y;
        EXPECT_EQ(circle->hitTestPoint(c.x, c.y, true), c.shape) << c.x << "," << c.y;
    }
    circle->setAlpha(0);  // alpha 0 still hits
    EXPECT_TRUE(circle->hitTestPoint(50, 50, true));
    auto mask = box(0, 0, 40, 100);
    root->addChild(mask);
    // The mask is set on the holder, yet it limits hits on the circle inside it: it covers x 0 to
    // 40, so 30 hits and 60 misses.
    holder->setMask(mask);
    EXPECT_TRUE(circle->hitTestPoint(30, 50, true));
    EXPECT_FALSE(circle->hitTestPoint(60, 50, true));
    EXPECT_EQ(mouseTarget(*root, {60, 50}), nullptr);  // the mask itself takes no hits
    holder->setVisible(false);
    EXPECT_FALSE(circle->hitTestPoint(30, 50, true));
    EXPECT_FALSE(circle->hitTestPoint(30, 50, false));
}

TEST(DisplayList, MouseTargetHonoursMouseEnabledAndChildren) {
    auto root = Sprite::create();
    auto outer = Sprite::create();
    auto inner = box(0, 0, 10, 10);
    outer->addChild(inner);
    root->addChild(outer);
    EXPECT_EQ(mouseTarget(*root, {5, 5}), inner.get());
    // With its children switched off, outer answers in their place. It also answers when inner
    // refuses the mouse, although outer has nothing drawn of its own.
    outer->setMouseChildren(false);
    EXPECT_EQ(mouseTarget(*root, {5, 5}), outer.get());
    outer->setMouseChildren(true);
    inner->setMouseEnabled(false);
    EXPECT_EQ(mouseTarget(*root, {5, 5}), outer.get());
    EXPECT_EQ(mouseTarget(*root, {50, 50}), nullptr);
}

TEST(DisplayList, ButtonsHitByTheirHitArea) {
    // The last argument is the hit area. It is 10 x 10 while the drawn states are 100 x 100, so
    // (50, 50) is on the visible button and still misses.
    auto button = SimpleButton::create(box(0, 0, 100, 100), nullptr, box(0, 0, 100, 100, 0x0000FF),
                                       box(0, 0, 10, 10));
    auto root = Sprite::create();
    root->addChild(button);
    EXPECT_EQ(mouseTarget(*root, {5, 5}), button.get());
    EXPECT_EQ(mouseTarget(*root, {50, 50}), nullptr);
}

TEST(DisplayList, StageEventsAndClaims) {
    Layer& layer = Layer::instance();
    layer.nativeStage().removeChildren();
    layer.overlay().removeChildren();
    auto target = box(10, 10, 20, 20);
    std::vector<std::string> seen;
    int added = 0;
    target->addEventListener("addedToStage", [&](core::Event&) { ++added; });
    for (const char* type : {"mouseDown", "mouseUp", "click"}) {
        target->addEventListener(type, [&seen](core::Event& e) { seen.push_back(e.type); });
    }
    layer.nativeStage().addChild(target);
    EXPECT_EQ(added, 1);
    core::PointerEvent down{1, core::TouchPhase::Began, 15, 15};
    layer.handlePointer(down);
    EXPECT_TRUE(down.claimed);
    EXPECT_TRUE(layer.nativeStage().isDown());
    core::PointerEvent up{1, core::TouchPhase::Ended, 16, 16};
    layer.handlePointer(up);
    EXPECT_TRUE(up.claimed);
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown", "mouseUp", "click"}));
    // A touch that hits nothing stays unclaimed but still moves the mouse position. Its release is
    // sent too, so the shared layer is not left with a touch held down.
    core::PointerEvent miss{2, core::TouchPhase::Began, 200, 200};
    layer.handlePointer(miss);
    EXPECT_FALSE(miss.claimed);
    EXPECT_DOUBLE_EQ(layer.nativeStage().mouseX(), 200);
    core::PointerEvent missUp{2, core::TouchPhase::Ended, 200, 200};
    layer.handlePointer(missUp);
    layer.nativeStage().removeChildren();
}

// A listener that takes the touched object off the stage on "mouseUp" drops the last
// reference to it; the touch's other events still reach a live object.
TEST(DisplayList, ATargetDroppedByItsFirstListenerStillGetsTheTouchsOtherEvents) {
    Layer& layer = Layer::instance();
    layer.nativeStage().removeChildren();
    layer.overlay().removeChildren();
    std::vector<std::string> seen;
    {
        // The block ends this test's own reference, so the stage holds the last one when the
        // listener empties it.
        auto target = box(10, 10, 20, 20);
        target->addEventListener("mouseUp", [&seen](core::Event& e) {
            seen.push_back(e.type);
            Layer::instance().nativeStage().removeChildren();
        });
        target->addEventListener("touchEnd", [&seen](core::Event& e) { seen.push_back(e.type); });
        layer.nativeStage().addChild(target);
    }
    core::PointerEvent down{1, core::TouchPhase::Began, 15, 15};
    layer.handlePointer(down);
    core::PointerEvent up{1, core::TouchPhase::Ended, 15, 15};
    layer.handlePointer(up);
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseUp", "touchEnd"}));
    EXPECT_EQ(layer.nativeStage().numChildren(), 0);
}

TEST(DisplayList, LayerSkipsUnchangedFramesAndDrawsOverlayInStageUnits) {
    core::setStageSize({1366, 768});
    Layer& layer = Layer::instance();
    layer.nativeStage().removeChildren();
    layer.overlay().removeChildren();
    auto s = box(0, 0, 683, 384, 0x0000FF);
    layer.overlay().addChild(s);
    // A 683 x 384 output is the stage at half scale: the box covers its top-left quarter.
    core::Image img = layer.renderImage(683, 384);
    EXPECT_EQ(img.pixel(100, 100)[2], 255);
    EXPECT_EQ(img.pixel(400, 100)[3], 0);
    int before = layer.rasterisedFrames();
    // Nothing changed since renderImage at the same size, so the count must stay. The counter
    // works without a renderer, and moving the box then costs exactly one new frame.
    layer.composite(nullptr, 683, 384);
    EXPECT_EQ(layer.rasterisedFrames(), before);
    s->setX(10);
    layer.composite(nullptr, 683, 384);
    EXPECT_EQ(layer.rasterisedFrames(), before + 1);
    layer.overlay().removeChildren();
}

TEST(DisplayList, TextFieldsSizeThemselvesAndFilterInput) {
    auto field = TextField::create();
    TextFormat f;
    f.size = 20;
    field->setFormat(f);
    field->setAutoSize(AutoSize::Left);
    field->setText("Hello");
    EXPECT_NEAR(field->width(), std::ceil(field->textWidth()) + 4, 1e-9);
    EXPECT_NEAR(field->height(), std::ceil(field->textHeight()) + 4, 1e-9);
    EXPECT_EQ(field->numLines(), 1);
    double w = field->width();
    auto centred = TextField::create();
    centred->setFormat(f);
    centred->setAutoSize(AutoSize::Center);
    // Centred text keeps its middle: the field starts at x 100 with width w + 40 and shrinks to w
    // for the same word, so x moves to 120.
    centred->setX(100);
    centred->setWidth(w + 40);
    centred->setText("Hello");
    EXPECT_NEAR(centred->x() + centred->width() / 2, 100 + (w + 40) / 2, 1e-9);

    auto input = TextField::create();
    input->setEditable(true);
    input->restrict = "0-9";
    input->maxChars = 4;
    // The letter is filtered out without using up any of the 4 places, so 1, 2, 3 and 4 are kept
    // and 5 and 6 are dropped.
    input->insertTyped("12a3456");
    EXPECT_EQ(input->text(), "1234");
    input->deleteBackward();
    EXPECT_EQ(input->text(), "123");
    input->restrict = "^a-z";
    EXPECT_FALSE(input->allows(U'q'));
    EXPECT_TRUE(input->allows(U'Q'));
}

TEST(DisplayList, BadPicturesShowNothing) {
    core::Log::setEcho(false);
    auto holder = PictureHolder::create();
    std::vector<std::uint8_t> junk = {1, 2, 3, 4};
    EXPECT_FALSE(holder->deliverPng(junk));
    EXPECT_EQ(holder->width(), 0);
    BitmapData target(4, 4, true, 0);
    target.draw(*holder);
    EXPECT_EQ(target.getPixel32(0, 0), 0u);
}

}  // namespace
}  // namespace classic
