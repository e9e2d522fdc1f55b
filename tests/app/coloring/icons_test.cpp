// The page icons: default pictures on a first visit, a refreshed icon written, masked and
// read back on the next preparation, slow devices, and a failed write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/DeviceInfo.h"
#include "platform/core/png_codec.h"
#include "tests/app/coloring/kit_fixture.h"

namespace coloringtest {
namespace {

// Two numberings meet here: Update_Icon and getIcon take an index from 0, while readIcon and the
// file names take a page number from 1. Refreshing index 0 therefore has to show up in
// readIcon(1).
class Icons : public KitFixture {
  protected:
    void SetUp() override {
        loadSheets();
        // A red page with a blue band at the left edge of the 4:3 view (page x 171 to 200).
        auto bitmap = classic::BitmapData::create(1366, 768, false, 0xFFFF0000);
        bitmap->fillRect({171, 0, 29, 768}, 0xFF0000FF);
        pageHolder->addChild(classic::Bitmap::create(bitmap));
        pageHolder->setScale(2);  // a zoomed page: the icon ignores the holder's own zoom
    }
    // The flag is static and outlives the fixture, so it is reset after each test; otherwise the
    // slow-device test would change the ones that run after it.
    void TearDown() override { DeviceInfo::isSlow = false; }
    std::optional<core::Image> readIcon(int page) {
        std::ifstream in(
            harness_.storageDir() / Page_Icon_Manager::IconFileName("Dimbletots", page),
            std::ios::binary);
        // A missing file gives nullopt, which is how the tests ask whether an icon was written at
        // all.
        if (!in) return std::nullopt;
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        return core::decodePng(bytes);
    }
    static std::uint32_t rgba(const core::Image& image, int x, int y) {
        const std::uint8_t* p = image.pixel(x, y);
        // Packs red into the top byte and alpha into the lowest, unlike the 0xAARRGGBB of
        // BitmapData: opaque red is 0xFF0000FF here but 0xFFFF0000 from getPixel32. The casts come
        // before the shifts because a byte of 255 shifted by 24 would overflow a signed int.
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
               p[3];
    }
    std::shared_ptr<classic::Sprite> pageHolder = classic::Sprite::create();
};

TEST_F(Icons, AFirstVisitShowsTheDefaultPicturesInTheirFrames) {
    auto icons = loadIcons();
    ASSERT_EQ(icons->getCount(), 6);
    EXPECT_TRUE(harness_.logged("Not Found"));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto icon = icons->getIcon(i);
        ASSERT_EQ(icon->numChildren(), 2);
        // Child 0 is the picture and child 1 the frame over it. The picture's offset also tells
        // its source: (6, 6) for a default, (2, 2) for one read from a file.
        EXPECT_DOUBLE_EQ(icon->getChildAt(0)->x(), 6);
        EXPECT_DOUBLE_EQ(icon->getChildAt(0)->y(), 6);
        EXPECT_DOUBLE_EQ(icon->getChildAt(1)->x(), -3);
        EXPECT_DOUBLE_EQ(icon->getChildAt(1)->y(), -4);
        EXPECT_DOUBLE_EQ(icon->getChildAt(0)->width(), 270);
    }
    EXPECT_EQ(icons->getIcon(6), nullptr);
}

TEST_F(Icons, ARefreshedIconIsMaskedWrittenAndReadBackNextTime) {
    {
        // The inner scope destroys the first manager, so what the second one shows later must come
        // from storage.
        auto icons = loadIcons();
        icons->Update_Icon(*pageHolder, 0);
        auto icon = icons->getIcon(0);
        // Later children draw on top, so a picture put back at the end of the list would cover the
        // overlay.
        EXPECT_EQ(icon->getChildAt(0), icons->Page_Icons[0].icon) << "back below the overlay";
        EXPECT_DOUBLE_EQ(icon->getChildAt(0)->x(), 6);
    }
    auto saved = readIcon(1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 270);
    EXPECT_EQ(saved->height, 180);
    EXPECT_EQ(rgba(*saved, 135, 90), 0xFF0000FFu) << "the page's red";
    EXPECT_EQ(rgba(*saved, 3, 90), 0x0000FFFFu) << "the band from page x 171 at the left";
    // The 1024 page units of the 4:3 view map to 270 icon pixels, so page x 200 lands at (200 -
    // 171) * 270 / 1024 = 7.6. Column 3 is therefore inside the blue band and column 12 beyond it.
    EXPECT_EQ(rgba(*saved, 12, 90), 0xFF0000FFu) << "page x 200 is 7.6 icon pixels in";
    EXPECT_EQ(rgba(*saved, 0, 0) & 0xFF, 0u) << "the mask's rounded corner is clear";
    EXPECT_EQ(rgba(*saved, 269, 179) & 0xFF, 0u);
    EXPECT_FALSE(readIcon(2)) << "only the refreshed page has a file";

    auto again = loadIcons();
    EXPECT_TRUE(harness_.logged("Loaded"));
    auto icon = again->getIcon(0);
    auto bitmap = std::dynamic_pointer_cast<classic::Bitmap>(icon->getChildAt(0));
    ASSERT_TRUE(bitmap);
    EXPECT_DOUBLE_EQ(bitmap->x(), 2);
    EXPECT_DOUBLE_EQ(bitmap->y(), 2);
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(135, 90), 0xFFFF0000u);
    EXPECT_DOUBLE_EQ(again->getIcon(1)->getChildAt(0)->x(), 6) << "page 2 keeps its default";
    again->Update_Icon(*pageHolder, 0);
    EXPECT_DOUBLE_EQ(again->getIcon(0)->getChildAt(0)->x(), 2) << "a loaded icon stays at (2, 2)";
}

TEST_F(Icons, ASlowDeviceNeverWritesIcons) {
    DeviceInfo::isSlow = true;
    auto icons = loadIcons();
    icons->Update_Icon(*pageHolder, 1);
    EXPECT_FALSE(readIcon(2));
}

TEST_F(Icons, AFailedWriteIsLoggedAndLeavesTheOldFile) {
    // The manager is prepared and page 1 saved before the folder exists, so the failure concerns
    // the write of page 3 alone.
    auto icons = loadIcons();
    icons->Update_Icon(*pageHolder, 0);
    ASSERT_TRUE(readIcon(1));
    // A folder where page 3's file would go: the write cannot replace it.
    std::filesystem::create_directory(harness_.storageDir() /
                                      Page_Icon_Manager::IconFileName("Dimbletots", 3));
    icons->Update_Icon(*pageHolder, 2);
    EXPECT_TRUE(harness_.logged("Failed to save file 'CBPageIconSaved_Dimbletots_3.png'"));
    EXPECT_TRUE(std::filesystem::is_directory(harness_.storageDir() /
                                              Page_Icon_Manager::IconFileName("Dimbletots", 3)));
    EXPECT_TRUE(readIcon(1)) << "the other page's file is untouched";
}

}  // namespace
}  // namespace coloringtest
