/*
 * Registers a small SVG page under a name, creates display objects from it and checks that its
 * named groups behave as separate children. Each group is placed at the corner of what it draws,
 * so its own coordinates start there and not at the page's origin. The tests then measure, hit,
 * draw and tint the groups one by one. Registration comes first, since create returns null for an
 * unknown name.
 */
#include "platform/classic/vector_art.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/classic/bitmap_data.h"
#include "platform/classic/hit_test.h"
#include "platform/core/log.h"

namespace classic {
namespace {

const std::string kPage = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <g id="p1"><g id="p1_shape"><rect x="10" y="10" width="50" height="40" fill="#ff0000"/></g></g>
  <g id="p2"><circle cx="150" cy="50" r="30" fill="#00ff00"/></g>
  <g id="Lines"><line x1="0" y1="90" x2="200" y2="90" stroke="#000000" stroke-width="4"/></g>
</svg>)";

// Views the string's own memory without copying, so the string must live until the call that reads
// the bytes returns.
std::span<const std::uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(VectorArt, NamedGroupsAreChildrenPlacedAtTheirInk) {
    ASSERT_TRUE(VectorArt::registerSvg("Test_Page", bytes(kPage)));
    auto page = VectorArt::create("Test_Page");
    ASSERT_TRUE(page);
    auto p1 = std::dynamic_pointer_cast<DisplayObjectContainer>(page->getChildByName("p1"));
    auto p2 = page->getChildByName("p2");
    auto lines = page->getChildByName("Lines");
    ASSERT_TRUE(p1 && p2 && lines);
    EXPECT_DOUBLE_EQ(p1->x(), 10);
    EXPECT_DOUBLE_EQ(p1->y(), 10);
    ASSERT_EQ(p1->numChildren(), 1);
    EXPECT_DOUBLE_EQ(p1->getChildAt(0)->x(), 0);  // the shape at the region's corner
    EXPECT_NEAR(p1->width(), 50, 1);
    // The left edge of the circle: 150 - 30 = 120.
    EXPECT_NEAR(p2->x(), 120, 1);
    // A straight line has no area, but its box is what it draws.
    EXPECT_NEAR(lines->y(), 88, 1);
    EXPECT_NEAR(lines->height(), 4, 1);
    EXPECT_NEAR(lines->width(), 200, 1);
}

TEST(VectorArt, EachGroupDrawsAndHitsOnItsOwn) {
    ASSERT_TRUE(VectorArt::registerSvg("Test_Page", bytes(kPage)));
    auto page = VectorArt::create("Test_Page");
    auto p1 = page->getChildByName("p1");
    auto p2 = page->getChildByName("p2");
    EXPECT_TRUE(p1->hitTestPoint(20, 20, true));
    EXPECT_FALSE(p1->hitTestPoint(150, 50, true));
    EXPECT_TRUE(p2->hitTestPoint(150, 50, true));
    // About 41 from the centre, with a radius of 30.
    EXPECT_FALSE(p2->hitTestPoint(121, 21, true));  // inside the box, outside the circle
    EXPECT_EQ(mouseTarget(*page, {150, 50}), p2.get());

    // The region drawn alone into a one-pixel bitmap, as the painting engine tests it.
    BitmapData probe(1, 1, true, 0);
    // The circle's centre is at (30, 30) in the group's own coordinates, so this shift brings it
    // onto the single pixel. A shift of 1 brings the empty corner there instead.
    probe.draw(*p2, Matrix::translation(-30, -30));
    EXPECT_EQ(probe.getPixel(0, 0), 0x00FF00u);
    BitmapData miss(1, 1, true, 0);
    miss.draw(*p2, Matrix::translation(-1, -1));
    EXPECT_EQ(miss.getPixel32(0, 0), 0u);

    // A colour transform on one group recolours it alone.
    p2->setColorTransform(ColorTransform::tint(0x0000FF));
    BitmapData whole(200, 100, true, 0);
    whole.draw(*page);
    EXPECT_EQ(whole.getPixel32(150, 50), 0xFF0000FFu);
    EXPECT_EQ(whole.getPixel32(30, 30), 0xFFFF0000u);
    EXPECT_EQ(whole.getPixel32(100, 20), 0u);
}

TEST(VectorArt, BadDocumentsAndUnknownNames) {
    core::Log::setEcho(false);
    EXPECT_FALSE(VectorArt::registerSvg("Broken", bytes("<svg><g id=")));
    EXPECT_FALSE(VectorArt::has("Broken"));
    EXPECT_EQ(VectorArt::create("Nothing_Here"), nullptr);
}

}  // namespace
}  // namespace classic
