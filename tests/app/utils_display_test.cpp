/*
 * Checks the picture and display-tree helpers of Utils on plain coloured blocks whose bounds and
 * pixels can be worked out by hand. The recurring case is a block drawn away from its sprite's own
 * origin: a bitmap starts at its top-left corner, so the helper has to make up for the offset
 * exactly once. The screenshot test goes further and reads the written PNG files back from a
 * storage folder.
 */
#include <gtest/gtest.h>

#include "common/Utils.h"
#include "platform/classic/bitmap.h"
#include "platform/classic/bitmap_data.h"
#include "platform/classic/display_object.h"
#include "platform/core/png_codec.h"
#include "storage_fixture.h"

namespace {

// Pixels are compared as ARGB with the alpha in the top byte, while block() takes a plain RGB
// colour. An opaque red block of 0xFF0000 therefore reads back as 0xFFFF0000.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

// The offset goes into the drawing and the sprite itself stays at 0, 0. This is how the tests get
// content that does not begin at the origin.
std::shared_ptr<classic::Sprite> block(double x, double y, double w, double h,
                                       std::uint32_t rgb = 0xFF0000) {
    auto sprite = classic::Sprite::create();
    sprite->graphics().beginFill(rgb);
    sprite->graphics().drawRect(x, y, w, h);
    sprite->graphics().endFill();
    return sprite;
}

TEST(UtilsContentPicture, CoversTheBoundsWhereverTheyStart) {
    struct Row {
        double x, y;
    } rows[] = {{-10, -5}, {0, 0}, {12, 7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "block at " << row.x << ", " << row.y);
        // At scale 2 a 20 by 10 block gives 40 by 20 pixels. With the offset ignored, the block at
        // 12, 7 would leave the first pixel empty, and the one at -10, -5 would end at 20, 10,
        // short of the last.
        auto data = Utils::createContentBitmapData(*block(row.x, row.y, 20, 10), 2);
        ASSERT_EQ(data->width(), 40);
        ASSERT_EQ(data->height(), 20);
        EXPECT_EQ(data->getPixel32(0, 0), kRed);
        EXPECT_EQ(data->getPixel32(39, 19), kRed);
    }
}

TEST(UtilsContentPicture, ShiftedSpriteDrawsWhereTheSourceDraws) {
    auto source = block(-10, 4, 20, 10);
    auto sprite = Utils::createShiftedBitmapSprite(*source);
    // Measured in the sprite's own space, so the offset must lie inside the sprite and not in its
    // position.
    classic::Rect bounds = sprite->getBounds(sprite.get());
    EXPECT_DOUBLE_EQ(bounds.x, -10);
    EXPECT_DOUBLE_EQ(bounds.y, 4);
    EXPECT_DOUBLE_EQ(bounds.width, 20);
}

TEST(UtilsContentPicture, CroppedPictureTakesTheRectangleOnly) {
    auto source = block(0, 0, 10, 10);
    auto cropped = Utils::createCroppedBitmap(*source, {5, 5, 10, 10});
    const auto& data = cropped->bitmapData();
    ASSERT_EQ(data->width(), 10);
    EXPECT_EQ(data->getPixel32(0, 0), kRed);
    EXPECT_EQ(data->getPixel32(4, 4), kRed);
    // The rectangle runs from 5 to 15 but the block ends at 10. Pixel 4, 4 is source point 9, 9
    // and red; pixel 6, 6 is 11, 11, past the block, and has alpha 0. The picture keeps the full
    // size asked for.
    EXPECT_EQ(data->getPixel32(6, 6) >> 24, 0u);
}

// A 100 by 50 picture goes into 50 by 50. Filling keeps the scale at 1 and cuts the width; fitting
// halves it to 50 by 25 and leaves bands of about 12 rows above and below, so rows 2 and 47 are
// white and row 25 is red.
TEST(UtilsScaleBitmap, FillCropsAndFitLeavesWhiteBands) {
    auto wide = classic::Bitmap::create(classic::BitmapData::create(100, 50, false, kRed));
    auto filled = Utils::scaleBitmap(*wide, 50, 50, true)->bitmapData();
    auto fitted = Utils::scaleBitmap(*wide, 50, 50, false)->bitmapData();
    ASSERT_EQ(filled->width(), 50);
    ASSERT_EQ(fitted->height(), 50);
    EXPECT_EQ(filled->getPixel32(0, 0), kRed);
    EXPECT_EQ(filled->getPixel32(49, 49), kRed);
    EXPECT_EQ(fitted->getPixel32(25, 2), kWhite);
    EXPECT_EQ(fitted->getPixel32(25, 25), kRed);
    EXPECT_EQ(fitted->getPixel32(25, 47), kWhite);
}

TEST(UtilsReplace, TakesPlaceNameAlphaAndShiftedPosition) {
    auto parent = classic::Sprite::create();
    auto first = parent->addChild(classic::Sprite::create());
    auto target = block(-4, -2, 8, 4);
    target->setName("badge");
    target->setAlpha(0.5);
    target->setPosition(100, 50);
    parent->addChild(target);
    // With a sibling on either side, index 1 shows that the bitmap takes the target's own place
    // and is not appended at the end.
    parent->addChild(classic::Sprite::create());

    auto bitmap = Utils::replaceDisplayObjectWithBitmap(target, 1, true);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(target->parent(), nullptr);
    EXPECT_EQ(parent->numChildren(), 3);
    EXPECT_EQ(parent->getChildIndex(bitmap.get()), 1);
    EXPECT_EQ(bitmap->name(), "badge");
    EXPECT_DOUBLE_EQ(bitmap->alpha(), 0.5);
    // The content starts at -4, -2 in a target placed at 100, 50. A bitmap draws from its own
    // corner, so it must stand at 96, 48.
    EXPECT_DOUBLE_EQ(bitmap->x(), 96);
    EXPECT_DOUBLE_EQ(bitmap->y(), 48);
    // The picture lands where the original drew.
    classic::Rect drawn = bitmap->getBounds(parent.get());
    EXPECT_DOUBLE_EQ(drawn.x, 96);
    EXPECT_DOUBLE_EQ(drawn.width, 8);
}

// The replacing sprite carries the offset -4, -2 inside it. Shifting its position as well would
// draw it at 92, 46 instead of 96, 48.
TEST(UtilsReplace, ShiftedSpriteIsNotShiftedTwice) {
    auto parent = classic::Sprite::create();
    auto target = block(-4, -2, 8, 4);
    target->setPosition(100, 50);
    parent->addChild(target);
    auto sprite = Utils::replaceDisplayObjectWithSprite(target, true);
    classic::Rect drawn = sprite->getBounds(parent.get());
    EXPECT_DOUBLE_EQ(drawn.x, 96);
    EXPECT_DOUBLE_EQ(drawn.y, 48);
}

TEST(UtilsGetIndex, TargetNameElseParentName) {
    struct Row {
        std::string parent, child;
        int expected;
    } rows[] = {
        {"list", "button_12", 12}, {"item3", "icon", 3}, {"list", "icon", 0}, {"row", "slot7", 7}};
    for (const Row& row : rows) {
        auto parent = classic::Sprite::create();
        parent->setName(row.parent);
        auto child = classic::Sprite::create();
        child->setName(row.child);
        parent->addChild(child);
        core::Event event("click");
        event.target = child.get();
        EXPECT_EQ(Utils::GetIndex(event), row.expected) << row.parent << "/" << row.child;
    }
}

TEST(UtilsClearContainer, RemovesEveryChild) {
    auto parent = classic::Sprite::create();
    // The vector holds its own references, so the children outlive their removal and their parent
    // can still be checked.
    std::vector<std::shared_ptr<classic::Sprite>> children;
    for (int i = 0; i < 3; ++i) children.push_back(classic::Sprite::create());
    for (auto& c : children) parent->addChild(c);
    Utils::ClearContainer(parent.get());
    // A null container has to be accepted without effect.
    Utils::ClearContainer(nullptr);
    EXPECT_EQ(parent->numChildren(), 0);
    for (auto& c : children) EXPECT_EQ(c->parent(), nullptr);
}

TEST(UtilsGeometry, ScaleWithPositionDistanceAndAngle) {
    auto a = classic::Sprite::create();
    auto b = classic::Sprite::create();
    a->setPosition(10, 10);
    b->setPosition(10, 0);
    EXPECT_DOUBLE_EQ(Utils::distance(*a, *b), 10);
    // From a to b the step is 0, -10, whose arctangent is -90 degrees; the result is expected as
    // 270 and not as a negative angle.
    EXPECT_DOUBLE_EQ(Utils::getAngle(*a, *b), 270);
    a->setScale(2);
    Utils::scaleWithPosition(*a, 1.5);
    EXPECT_DOUBLE_EQ(a->scaleX(), 3);
    // The factor multiplies the position as well as the scale: 10 * 1.5 = 15 and 2 * 1.5 = 3.
    EXPECT_DOUBLE_EQ(a->x(), 15);
    classic::Rect r = Utils::scaleRectangle({1, 2, 3, 4}, 2);
    EXPECT_DOUBLE_EQ(r.height, 8);
    EXPECT_DOUBLE_EQ(Utils::scalePoint({1, 2}, 3).y, 6);
}

class ScreenShot : public testing::Test {
  protected:
    StorageFolder storage;

    // A file that cannot be decoded fails the test and yields an empty image. The size assertions
    // that follow then stop the test before any pixel of it is read.
    core::Image png(const std::string& name) {
        std::string bytes = storage.read(name);
        auto image = core::decodePng(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_TRUE(image) << name;
        return image ? *image : core::Image();
    }
    // The decoded bytes are in the order red, green, blue, alpha; they are packed as ARGB to match
    // the colour constants.
    static std::uint32_t argb(const core::Image& image, int x, int y) {
        const std::uint8_t* p = image.pixel(x, y);
        return (std::uint32_t(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
    }
};

TEST_F(ScreenShot, PictureOnWhiteAndCentredThumbnailOnBlack) {
    auto screen = block(20, 0, 20, 100);  // a red band down the middle of the part taken
    // The part taken starts at x = 10, so the band from 20 to 40 lies at 10 to 30 in the picture.
    // Pixel 0 is outside it and white, pixel 15 inside and red.
    Utils::TakeScreenShot(*screen, {10, 0, 40, 100});
    const std::string name = Utils::qualifiedClassName(*screen);
    EXPECT_EQ(name, "classic.Sprite");
    core::Image picture = png(name + "_VXO.png");
    ASSERT_EQ(picture.width, 40);
    ASSERT_EQ(picture.height, 100);
    EXPECT_EQ(argb(picture, 0, 50), kWhite);
    EXPECT_EQ(argb(picture, 15, 50), kRed);
    core::Image thumb = png(name + ".png");
    // A ground of 130 by 100 scaled by 0.93 gives 121 by 93. The picture then covers about 42 to
    // 79 across and its red band about 51 to 70, so 46 is still white and 60 is red.
    ASSERT_EQ(thumb.width, 121);
    ASSERT_EQ(thumb.height, 93);
    // The band is 130 wide on a 40-wide picture: black at both sides, the picture between.
    EXPECT_EQ(argb(thumb, 2, 46), kBlack);
    EXPECT_EQ(argb(thumb, 118, 46), kBlack);
    EXPECT_EQ(argb(thumb, 60, 46), kRed);
    EXPECT_EQ(argb(thumb, 46, 46), kWhite);
}

}  // namespace
