/*
 * Checks that a progress bar is centred in its frame and that its ratio, scale and width agree,
 * also for input outside 0 to 1.
 */
#include <gtest/gtest.h>

#include "platform/gpu/texture.h"
#include "utils/SkinnableProgressBar.h"

namespace {

gpu::TexturePtr plain(int w, int h) {
    core::Image image(w, h);
    std::fill(image.rgba.begin(), image.rgba.end(), 255);
    return gpu::Texture::fromImage(std::move(image));
}

// Empty at 0, full at 1, and reports outside that range held at its ends.
TEST(SkinnableProgressBar, TheBarGrowsWithTheRatioAndStaysInsideItsFrame) {
    // The bar is centred by half the difference in size: (210 - 200) / 2 = 5 across and (30 - 20)
    // / 2 = 5 down.
    SkinnableProgressBar bar(plain(210, 30), plain(200, 20));
    EXPECT_DOUBLE_EQ(bar.bar()->x(), 5);
    EXPECT_DOUBLE_EQ(bar.bar()->y(), 5);
    const struct {
        double set, scale;
    } rows[] = {{0, 0}, {0.25, 0.25}, {1, 1}, {1.7, 1}, {-0.4, 0}, {0.5, 0.5}};
    // One bar takes all the rows in turn, so 0.5 after -0.4 also shows that it grows again after
    // being held at 0.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.set);
        bar.setRatio(row.set);
        EXPECT_DOUBLE_EQ(bar.ratio(), row.scale);
        EXPECT_DOUBLE_EQ(bar.bar()->scaleX(), row.scale);
        EXPECT_DOUBLE_EQ(bar.bar()->width(), 200 * row.scale);
    }
}

}  // namespace
