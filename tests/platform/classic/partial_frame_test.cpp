// The classic layer draws a frame again only where it changed, and keeps each bitmap's
// drawing surface between frames, converting only the changed area again. These tests read
// the composited output back after every kind of write to a bitmap, and after changes of
// the display tree, and check that a bitmap nobody wrote to is not converted again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/classic/bitmap.h"
#include "platform/classic/coverage_mask.h"
#include "platform/classic/render.h"
#include "platform/classic/stage.h"

namespace classic {
namespace {

// Six by four tiles of 16 pixels, small enough that a test can name single output pixels by hand.
constexpr int kWidth = 96, kHeight = 64;

// The layer composited onto an opaque black software output, as the host does each frame.
class PartialFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        Layer& layer = Layer::instance();
        layer.nativeStage().removeChildren();
        layer.overlay().removeChildren();
        layer.setCheckPartialFrames(true);
        picture_ = BitmapData::create(40, 30, false, 0xFFFFFFFF);
        shown_ = Bitmap::create(picture_);
        shown_->setPosition(10, 5);
        layer.nativeStage().addChild(shown_);
        // These frames draw and convert the new picture before the test body runs, so the counters
        // a test compares start from a settled output.
        frame();
        frame();
    }
    void TearDown() override {
        Layer& layer = Layer::instance();
        // Read while checking is still on: a test whose own pixels were right still fails here if
        // a partly drawn frame differed.
        EXPECT_EQ(layer.partialFrameMismatches(), 0) << "a frame drawn in part differed";
        layer.setCheckPartialFrames(false);
        layer.nativeStage().removeChildren();
        layer.overlay().removeChildren();
        // Draws the emptied tree while the renderer still exists. After that the renderer goes
        // before the surface, because it draws into that surface.
        frame();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void frame() {
        // The output is wiped to black before each composite, so the layer has to put its whole
        // picture back even when it redrew just a small part. Pixels it leaves clear read as
        // 0x000000.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        Layer::instance().composite(renderer_, kWidth, kHeight);
    }
    // 0xRRGGBB of the output.
    std::uint32_t out(int x, int y) const {
        // pitch counts bytes, so the row is found on a byte pointer before the cast to 32-bit
        // pixels. The mask drops the unused top byte of XRGB8888.
        auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    BitmapDataPtr picture_;
    std::shared_ptr<Bitmap> shown_;
};

// One way of changing a bitmap. The write must touch no pixel but (7, 9), as the test also checks
// that the neighbour on the left stays white.
struct WritePath {
    std::string name;
    std::function<void(BitmapData&)> write;  // writes pixel (7, 9) of the picture
    std::uint32_t expected;                  // 0xRRGGBB there afterwards
};

std::vector<WritePath> writePaths() {
    return {
        {"setPixel32", [](BitmapData& b) { b.setPixel32(7, 9, 0xFFCC2211); }, 0xCC2211},
        {"setPixel", [](BitmapData& b) { b.setPixel(7, 9, 0x1133CC); }, 0x1133CC},
        {"fillRect",
         [](BitmapData& b) {
             b.fillRect({7, 9, 1, 1}, 0xFF22AA44);
         },
         0x22AA44},
        {"copyPixels",
         [](BitmapData& b) {
             auto src = BitmapData::create(1, 1, false, 0xFF8844EE);
             b.copyPixels(*src, src->rect(), {7, 9});
         },
         0x8844EE},
        {"copyPixels merged",
         [](BitmapData& b) {
             auto src = BitmapData::create(1, 1, true, 0xFF336699);
             b.copyPixels(*src, src->rect(), {7, 9}, nullptr, {}, true);
         },
         0x336699},
        {"copyChannel",
         [](BitmapData& b) {
             // The picture is white and the source's green is 0, so taking over just that channel
             // turns 0xFFFFFF into 0xFF00FF.
             auto src = BitmapData::create(1, 1, false, 0xFF000000);
             b.copyChannel(*src, src->rect(), {7, 9}, kGreen, kGreen);
         },
         0xFF00FF},
        {"colorTransform",
         [](BitmapData& b) {
             b.colorTransform({7, 9, 1, 1}, ColorTransform::tint(0x55AA00));
         },
         0x55AA00},
        {"draw of a shape",
         [](BitmapData& b) {
             auto dot = Shape::create();
             dot->graphics().beginFill(0x0099FF);
             dot->graphics().drawRect(7, 9, 1, 1);
             b.draw(*dot);
         },
         0x0099FF},
        {"draw of a bitmap",
         [](BitmapData& b) {
             auto src = BitmapData::create(1, 1, false, 0xFFAA3300);
             b.draw(*src, Matrix::translation(7, 9));
         },
         0xAA3300},
        {"blendPremultiplied",
         [](BitmapData& b) {
             // At alpha 255 the premultiplied colour equals the plain one, so the expected value
             // can be compared directly.
             const std::uint32_t dot = 0xFF446688;
             b.blendPremultiplied(&dot, 4, {7, 9, 1, 1});
         },
         0x446688},
        {"mutablePixels of an area",
         [](BitmapData& b) {
             // Even when an area is named, the index counts from the start of the whole bitmap: 9
             // * 40 + 7 = 367.
             b.mutablePixels({7, 9, 1, 1})[9 * b.width() + 7] = 0xFF123456;
         },
         0x123456},
        {"mutablePixels", [](BitmapData& b) { b.mutablePixels()[9 * b.width() + 7] = 0xFF654321; },
         0x654321},
        {"stampMasked",
         [](BitmapData& b) {
             auto stamp = BitmapData::create(1, 1, true, 0xFFEE7700);
             CoverageMask mask(1, 1);
             mask.set(0, 0, 255);
             stampMasked(b, *stamp, 7, 9, mask, 0, 0);
         },
         0xEE7700},
        {"fillMasked",
         [](BitmapData& b) {
             CoverageMask mask(1, 1);
             mask.set(0, 0, 255);
             fillMasked(b, 0x7700EE, 7, 9, mask);
         },
         0x7700EE},
    };
}

TEST_F(PartialFrames, EveryWriteToABitmapShowsOnTheNextFrame) {
    for (const WritePath& path : writePaths()) {
        SCOPED_TRACE(path.name);
        // Back to white, and a frame drawn, before the count is read. Otherwise the last path's
        // colour could hide a write that never showed, and the reset would be counted with the
        // write under test.
        picture_->fillRect(picture_->rect(), 0xFFFFFFFF);
        frame();
        ASSERT_EQ(out(17, 14), 0xFFFFFFu);
        const int partialBefore = Layer::instance().partialFrames();
        path.write(*picture_);
        frame();
        // The picture sits at (10, 5), so its pixel (7, 9) is at (17, 14) on the output. (16, 14)
        // is its untouched neighbour and (5, 3) lies outside the picture.
        EXPECT_EQ(out(17, 14), path.expected);
        EXPECT_EQ(out(16, 14), 0xFFFFFFu);
        EXPECT_EQ(out(5, 3), 0x000000u);
        EXPECT_EQ(Layer::instance().partialFrames(), partialBefore + 1);
    }
}

TEST_F(PartialFrames, OnlyTheChangedAreaIsConvertedAndDrawnAgain) {
    // The counters keep running from test to test, so differences are compared, not totals. One
    // pixel written must mean one partial conversion of exactly one pixel, and no full one.
    const SurfaceCacheStats before = surfaceCacheStats();
    const std::uint64_t drawnBefore = Layer::instance().partialPixels();
    picture_->setPixel32(20, 20, 0xFF000000);
    frame();
    const SurfaceCacheStats after = surfaceCacheStats();
    EXPECT_EQ(after.fullConversions, before.fullConversions);
    EXPECT_EQ(after.partialConversions, before.partialConversions + 1);
    EXPECT_EQ(after.convertedPixels, before.convertedPixels + 1);
    // One tile of 16 x 16 pixels, or the few around the pixel's padded box.
    const std::uint64_t drawn = Layer::instance().partialPixels() - drawnBefore;
    EXPECT_GE(drawn, 16u * 16u);
    EXPECT_LE(drawn, 4u * 16u * 16u);
    EXPECT_EQ(out(30, 25), 0x000000u);
}

TEST_F(PartialFrames, AnUnchangedBitmapIsNotConvertedAgain) {
    auto mover = Shape::create();
    mover->graphics().beginFill(0xFF0000);
    mover->graphics().drawRect(0, 0, 4, 4);
    Layer::instance().nativeStage().addChild(mover);
    frame();
    const SurfaceCacheStats before = surfaceCacheStats();
    const int rasterisedBefore = Layer::instance().rasterisedFrames();
    for (int i = 1; i <= 5; ++i) {
        // The shape moves along rows 40 to 43, below the picture's last row, 34. The frames change
        // while the bitmap does not, so its conversion counts must stand still.
        mover->setPosition(4.0 * i, 40);
        frame();
        EXPECT_EQ(out(4 * i + 1, 41), 0xFF0000u);
    }
    EXPECT_EQ(Layer::instance().rasterisedFrames(), rasterisedBefore + 5);
    const SurfaceCacheStats after = surfaceCacheStats();
    EXPECT_EQ(after.fullConversions, before.fullConversions);
    EXPECT_EQ(after.partialConversions, before.partialConversions);
    EXPECT_EQ(after.convertedPixels, before.convertedPixels);
    // Where the shape was, the bitmap and the black output show again.
    EXPECT_EQ(out(1, 41), 0x000000u);
    EXPECT_EQ(out(12, 30), 0xFFFFFFu);
}

TEST_F(PartialFrames, ChangesOfTheTreeShowWhereTheyHappen) {
    Layer& layer = Layer::instance();
    auto over = BitmapData::create(6, 6, false, 0xFF0000FF);
    auto top = Bitmap::create(over);
    top->setPosition(50, 10);
    layer.nativeStage().addChild(top);
    frame();
    EXPECT_EQ(out(52, 12), 0x0000FFu);

    top->setAlpha(0);  // gone from view, still in the tree
    frame();
    EXPECT_EQ(out(52, 12), 0x000000u);
    top->setAlpha(1);
    // A move has two places to redraw: the old one must go back to black and the new one must show
    // blue over the white.
    top->setPosition(20, 10);  // over the white picture
    frame();
    EXPECT_EQ(out(22, 12), 0x0000FFu);
    EXPECT_EQ(out(52, 12), 0x000000u);

    // Drawn under the picture instead: a change of order.
    layer.nativeStage().setChildIndex(top, 0);
    frame();
    EXPECT_EQ(out(22, 12), 0xFFFFFFu);

    top->setVisible(false);
    // The order changes while the object is hidden, so this frame looks the same as the last. The
    // new order must still be kept, and shows once the object is visible again.
    layer.nativeStage().setChildIndex(top, 1);
    frame();
    EXPECT_EQ(out(22, 12), 0xFFFFFFu);
    top->setVisible(true);
    frame();
    EXPECT_EQ(out(22, 12), 0x0000FFu);

    // A mask over the picture, then moved.
    auto mask = Shape::create();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 0, 10, 10);
    mask->setPosition(10, 5);
    layer.nativeStage().addChild(mask);
    // The mask covers 10 to 19 across and 5 to 14 down, so (12, 7) stays and (30, 25) goes. White
    // at (12, 7) also shows that the mask's own black fill is not drawn. After the move to (28,
    // 20) the two points change places.
    shown_->setMask(mask);
    frame();
    EXPECT_EQ(out(12, 7), 0xFFFFFFu);
    EXPECT_EQ(out(30, 25), 0x000000u);
    mask->setPosition(28, 20);
    frame();
    EXPECT_EQ(out(12, 7), 0x000000u);
    EXPECT_EQ(out(30, 25), 0xFFFFFFu);
    shown_->setMask(nullptr);
    frame();
    EXPECT_EQ(out(12, 7), 0xFFFFFFu);

    // A removed object leaves what was under it.
    layer.nativeStage().removeChild(top);
    frame();
    EXPECT_EQ(out(22, 12), 0xFFFFFFu);
    // Guards against the checks above passing just because each frame was drawn in full.
    EXPECT_GT(layer.partialFrames(), 0);
}

}  // namespace
}  // namespace classic
