/*
 * Draws small scenes through the display layer into an off-screen software renderer and compares
 * single pixels of the result. The fixture builds an output first and then a layer on it; the
 * tests add sprites to the layer's stage, run the shared frame loop and read colours back as
 * 0xRRGGBB. A change to a sprite shows once another frame has run, so a read has to follow a
 * frame: at() runs one itself, output->pixel() does not. The frame loop, the clock and the
 * runtime's output are shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "platform/gpu/display_layer.h"
#include "platform/gpu/quad.h"
#include "tests/platform/gpu/software_output.h"

namespace {

using gpu::Quad;

// Columns with x < w / 2 take the left colour, the others the right, all opaque. At w = 40 that is
// columns 0 to 19 and 20 to 39; an odd width gives its extra column to the right.
core::Image halves(int w, int h, std::uint32_t left, std::uint32_t right) {
    core::Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = x < w / 2 ? left : right;
            std::uint8_t* p = img.pixel(x, y);
            p[0] = c >> 16 & 0xFF;
            p[1] = c >> 8 & 0xFF;
            p[2] = c & 0xFF;
            p[3] = 255;
        }
    }
    return img;
}

class RenderTest : public ::testing::Test {
  protected:
    // The same size as the stage that SoftwareOutput sets, so stage coordinates and output pixels
    // agree unless a test calls setUpOutput again.
    void SetUp() override { setUpOutput(1366, 768); }
    // A test may call this again to change the output size. The old layer goes before the output,
    // whose renderer it draws with.
    void setUpOutput(int w, int h) {
        layer.reset();
        output.reset();
        // The old output's clearing callback holds a pointer to it, so the loop must be emptied
        // before another frame runs. It has to happen before clearEachFrame below, or the new
        // callback would be dropped too.
        gpu_test::resetFrameWorld();
        output = std::make_unique<gpu_test::SoftwareOutput>(w, h);
        output->clearEachFrame();
        layer = std::make_unique<gpu::DisplayLayer>();
        layer->start();
    }
    void TearDown() override {
        layer.reset();
        output.reset();
        gpu_test::resetFrameWorld();
    }
    // The stage keeps the quad, so a caller that needs no further changes may ignore the result.
    std::shared_ptr<Quad> quad(double w, double h, std::uint32_t color) {
        return layer->stage()->addChild(std::make_shared<Quad>(w, h, color));
    }
    std::uint32_t at(int x, int y) {
        gpu_test::runFrames(1);
        return output->pixel(x, y);
    }
    std::unique_ptr<gpu_test::SoftwareOutput> output;
    std::unique_ptr<gpu::DisplayLayer> layer;
};

TEST_F(RenderTest, PivotPlacesTheQuadAroundItsPosition) {
    auto q = quad(20, 20, 0xFF0000);
    q->setPosition(100, 100);
    q->setPivot(10, 10);
    // The pivot lies on (100, 100), so the quad spans 90 to 110 on both axes. With the pivot
    // ignored it would span 100 to 120, and both 92 and 112 would give the wrong colour.
    EXPECT_EQ(at(92, 92), 0xFF0000u);
    EXPECT_EQ(at(108, 108), 0xFF0000u);
    EXPECT_EQ(at(112, 112), 0x000000u);
}

TEST_F(RenderTest, RotationTurnsClockwise) {
    auto q = quad(40, 10, 0x00FF00);
    q->setPosition(200, 200);
    q->setRotation(90);
    // Now 10 wide (x 190..200) and 40 tall (y 200..240).
    EXPECT_EQ(at(195, 230), 0x00FF00u);
    // The unturned quad would cover this point, with x 200 to 240 and y 200 to 210.
    EXPECT_EQ(at(230, 205), 0x000000u);
}

TEST_F(RenderTest, NegativeScaleMirrors) {
    auto img = layer->stage()->addChild(
        std::make_shared<gpu::Image>(gpu::Texture::fromImage(halves(40, 20, 0xFF0000, 0x0000FF))));
    img->setPosition(340, 100);
    img->setScaleX(-1);  // now drawn from x 300 to 340, right half first
    // Pixel 305 lies 340 - 305 = 35 columns from the origin, in the blue half; pixel 335 lies 5
    // columns from it, in the red half.
    EXPECT_EQ(at(305, 110), 0x0000FFu);
    EXPECT_EQ(at(335, 110), 0xFF0000u);
}

TEST_F(RenderTest, PicturesCoveringTheWholeStageDrawEveryPart) {
    // Large pictures stretched over the stage once overflowed the software renderer.
    struct Case {
        int textureWidth, textureHeight;
        double scale;
    };
    for (Case c : {Case{1366, 768, 1.0}, Case{1024, 576, 1366.0 / 1024}, Case{1366, 768, 0.75}}) {
        // Starting from an empty stage, a part that the new picture fails to draw shows black and
        // not the previous case's picture.
        layer->stage()->removeChildren(0, -1, true);
        auto img = layer->stage()->addChild(std::make_shared<gpu::Image>(
            gpu::Texture::fromImage(halves(c.textureWidth, c.textureHeight, 0xFF0000, 0x0000FF))));
        img->setScale(c.scale);
        gpu_test::runFrames(1);
        int w = static_cast<int>(c.textureWidth * c.scale);
        int h = static_cast<int>(c.textureHeight * c.scale);
        // The samples keep 2 to 4 pixels away from the edges and the seam, so rounding cannot
        // decide them. At scale 0.75 the seam is at 683 * 0.75 = 512.25, and the samples beside it
        // are at x 508 and 516.
        EXPECT_EQ(output->pixel(2, 2), 0xFF0000u) << c.textureWidth << " x" << c.scale;
        EXPECT_EQ(output->pixel(w / 2 - 4, h - 3), 0xFF0000u) << c.textureWidth << " x" << c.scale;
        EXPECT_EQ(output->pixel(w / 2 + 4, h / 2), 0x0000FFu) << c.textureWidth << " x" << c.scale;
        EXPECT_EQ(output->pixel(w - 3, h - 3), 0x0000FFu) << c.textureWidth << " x" << c.scale;
    }
}

TEST_F(RenderTest, LargeUprightPicturesMirrorAndTintLikeSmallOnes) {
    // Large upright pictures take a faster path on the software renderer; it must draw
    // mirrored, tinted and translucent pictures exactly as the triangle path does.
    auto img = layer->stage()->addChild(std::make_shared<gpu::Image>(
        gpu::Texture::fromImage(halves(400, 200, 0xFFFFFF, 0x0000FF))));
    img->setPosition(500, 100);
    img->setScaleX(-1);  // drawn from x 100 to 500, the blue half first
    img->setColor(0xFF0000);
    gpu_test::runFrames(1);
    EXPECT_EQ(output->pixel(150, 150), 0x000000u);  // blue tinted red: nothing left
    EXPECT_EQ(output->pixel(450, 150), 0xFF0000u);  // white tinted red
    EXPECT_EQ(output->pixel(600, 150), 0x000000u);

    img->setColor(0xFFFFFF);
    img->setAlpha(0.5);
    gpu_test::runFrames(1);
    // Half of 255 over the cleared black is about 128; the tolerance of 2 leaves room for rounding
    // in the alpha and in the blend.
    EXPECT_NEAR(static_cast<int>(output->pixel(150, 150) & 0xFF), 128, 2);
    EXPECT_EQ(output->pixel(150, 150) & 0xFFFF00, 0u);
    EXPECT_NEAR(static_cast<int>(output->pixel(450, 150) >> 16 & 0xFF), 128, 2);
}

TEST_F(RenderTest, AlphaAndTintModulateTheColour) {
    auto a = quad(20, 20, 0xFFFFFF);
    a->setAlpha(0.5);
    auto holder = layer->stage()->addChild(std::make_shared<gpu::Sprite>());
    holder->setAlpha(0.5);
    auto b = holder->addChild(std::make_shared<Quad>(20, 20, 0xFFFFFF));
    b->setX(50);
    b->setAlpha(0.5);  // 0.25 in all
    auto tinted = layer->stage()->addChild(
        std::make_shared<gpu::Image>(gpu::Texture::fromImage(halves(20, 20, 0xFFFFFF, 0x808080))));
    tinted->setX(100);
    tinted->setColor(0x00FF00);
    gpu_test::runFrames(1);
    std::uint32_t grey = output->pixel(10, 10);
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(output->pixel(60, 10) & 0xFF), 64, 2);
    EXPECT_EQ(output->pixel(105, 10), 0x00FF00u);
    EXPECT_NEAR(static_cast<int>(output->pixel(115, 10) >> 8 & 0xFF), 128, 2);
    EXPECT_EQ(output->pixel(115, 10) & 0xFF00FF, 0u);
}

TEST_F(RenderTest, A4by3OutputCropsTheSidesOfTheStage) {
    // At 768 high the stage keeps its scale, and 1366 - 1024 = 342 columns do not fit: 171 are
    // lost on each side.
    setUpOutput(1024, 768);
    auto leftEdge = quad(10, 10, 0xFF0000);
    leftEdge->setPosition(171, 0);  // the visible band starts at stage x 171
    auto cropped = quad(100, 10, 0x0000FF);
    cropped->setPosition(0, 100);
    EXPECT_EQ(at(5, 5), 0xFF0000u);
    EXPECT_EQ(output->pixel(50, 105), 0x000000u);
}

TEST_F(RenderTest, StoppedRenderingKeepsTheLastFrameAndHiddenDrawsNothing) {
    auto q = quad(20, 20, 0xFF0000);
    EXPECT_EQ(at(5, 5), 0xFF0000u);
    layer->stop();
    q->setColor(0x0000FF);
    // The output is cleared to black in this frame too, so the red has to be drawn again by the
    // stopped layer; it is not left over in the surface.
    EXPECT_EQ(at(5, 5), 0xFF0000u);
    layer->start();
    EXPECT_EQ(at(5, 5), 0x0000FFu);
    layer->setSurfaceVisible(false);
    EXPECT_EQ(at(5, 5), 0x000000u);
    layer->setSurfaceVisible(true);
    EXPECT_EQ(at(5, 5), 0x0000FFu);
}

TEST_F(RenderTest, ALostContextIsRebuiltFromThePixels) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    auto img = layer->stage()->addChild(
        std::make_shared<gpu::Image>(gpu::Texture::fromImage(halves(20, 20, 0x00FFFF, 0x00FFFF))));
    EXPECT_EQ(at(5, 5), 0x00FFFFu);
    int notices = 0;
    layer->contextCreated.connect([&] { ++notices; });
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&e);
    EXPECT_EQ(at(5, 5), 0x00FFFFu);
    EXPECT_EQ(notices, 1);
    // Leftover events must not reach a later test in the same process.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(RenderTest, QuadsSharingATextureAreOneDrawCall) {
    auto tex = gpu::Texture::fromImage(halves(8, 8, 0xFFFFFF, 0xFFFFFF));
    for (int i = 0; i < 50; ++i) {
        // Each picture has its own sub-texture object, so a shared draw call depends on the
        // texture underneath and not on the object.
        auto img = layer->stage()->addChild(
            std::make_shared<gpu::Image>(gpu::Texture::sub(tex, {0, 0, 4, 4})));
        img->setPosition(i * 5, 0);
    }
    gpu_test::runFrames(1);
    EXPECT_EQ(layer->lastDrawCalls(), 1);
    quad(5, 5, 0xFF0000);  // a solid quad breaks the run
    layer->stage()->addChild(std::make_shared<gpu::Image>(tex));
    gpu_test::runFrames(1);
    EXPECT_EQ(layer->lastDrawCalls(), 3);
}

TEST_F(RenderTest, AMissingTextureDrawsNothing) {
    auto img = layer->stage()->addChild(std::make_shared<gpu::Image>(nullptr));
    img->setScale(3);
    EXPECT_EQ(at(0, 0), 0x000000u);
    EXPECT_EQ(img->width(), 0);
}

}  // namespace
