// Pictures at broken positions (NaN, infinities, reals far beyond any screen), as a damaged
// saved value can produce: nothing of them is drawn, nothing else is disturbed, and no real
// is turned into an integer it does not fit (the sanitizer build stops on that).
#include <gtest/gtest.h>

#include <limits>

#include "platform/gpu/display_layer.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/texture.h"
#include "tests/platform/gpu/software_output.h"

namespace {

core::Image filled(int w, int h, std::uint8_t red) {
    core::Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = red;
            p[1] = 0;
            p[2] = 0;
            p[3] = 255;
        }
    }
    return img;
}

class BrokenPositions : public ::testing::Test {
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
    std::unique_ptr<gpu_test::SoftwareOutput> output;
    std::unique_ptr<gpu::DisplayLayer> layer;
};

TEST_F(BrokenPositions, AreDrawnAsNothingBesideAnOrdinaryPicture) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Broken {
        double x, y, scale;
    };
    const Broken rows[] = {{kNaN, 100, 1},   {kInf, 100, 1},  {-kInf, 100, 1},   {1e308, 100, 1},
                           {-1e308, 100, 1}, {300, kNaN, 1},  {300, 100, 1e300}, {300, 100, kInf},
                           {2e9, 3e9, 1},    {300, 100, kNaN}};
    auto picture = gpu::Texture::fromImage(filled(300, 200, 0xC0));
    auto ordinary = layer->stage()->addChild(std::make_shared<gpu::Image>(picture));
    ordinary->setPosition(100, 400);
    for (const Broken& b : rows) {
        SCOPED_TRACE(testing::Message() << b.x << " " << b.y << " " << b.scale);
        auto image = layer->stage()->addChild(std::make_shared<gpu::Image>(picture));
        image->setPosition(b.x, b.y);
        image->setScale(b.scale);
        auto quad = layer->stage()->addChild(std::make_shared<gpu::Quad>(50, 50, 0x00FF00));
        quad->setPosition(b.x, b.y);
        quad->setScale(b.scale);
        gpu_test::runFrames(1);
        EXPECT_EQ(output->pixel(250, 500), 0xC00000u);  // the ordinary picture
        EXPECT_EQ(output->pixel(700, 200), 0x000000u);  // no stray fill
        EXPECT_EQ(output->pixel(1300, 700), 0x000000u);
        image->removeFromParent(true);
        quad->removeFromParent(true);
    }
}

}  // namespace
