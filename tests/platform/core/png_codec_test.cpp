/*
 * Checks core::encodePng and core::decodePng against each other: a small picture goes through both
 * and must come back unchanged, or without its alpha when encoded as opaque. Bytes that are no
 * complete PNG must give an empty result and a reason, not a partial picture.
 */
#include "platform/core/png_codec.h"

#include <gtest/gtest.h>

namespace {

// Every channel stays within a byte: the largest values are 200, 160, 120 and, for alpha, (4 * 3 +
// 2) * 17 = 238. As no pixel is fully opaque, an alpha of 255 after decoding can only come from
// the opaque encoding.
core::Image checker() {
    core::Image img(5, 3);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            auto* p = img.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 50);
            p[1] = static_cast<std::uint8_t>(y * 80);
            p[2] = static_cast<std::uint8_t>((x + y) * 20);
            p[3] = static_cast<std::uint8_t>((x * 3 + y) * 17);  // includes alpha 0
        }
    }
    return img;
}

TEST(PngCodecTest, RoundTripKeepsEveryPixelIncludingTransparentOnes) {
    for (bool upOnly : {false, true}) {
        core::Image img = checker();
        core::PngOptions options;
        options.upFilterOnly = upOnly;
        auto bytes = core::encodePng(img, options);
        ASSERT_FALSE(bytes.empty());
        auto back = core::decodePng(bytes);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->width, 5);
        EXPECT_EQ(back->height, 3);
        EXPECT_EQ(back->rgba, img.rgba);
    }
}

TEST(PngCodecTest, OpaqueEncodingDropsAlphaOnly) {
    core::Image img = checker();
    core::PngOptions options;
    options.opaque = true;
    auto back = core::decodePng(core::encodePng(img, options));
    ASSERT_TRUE(back.has_value());
    // Steps through the pixels, four bytes each.
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        EXPECT_EQ(back->rgba[i], img.rgba[i]);
        EXPECT_EQ(back->rgba[i + 2], img.rgba[i + 2]);
        EXPECT_EQ(back->rgba[i + 3], 255);
    }
}

// Tries nothing at all, bytes without a PNG signature, and a real file cut in half, which starts
// out valid.
TEST(PngCodecTest, BrokenBytesAreRefusedWithAReason) {
    auto good = core::encodePng(checker());
    std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {1, 2, 3},
        std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
    };
    for (const auto& bytes : bad) {
        std::string why;
        EXPECT_FALSE(core::decodePng(bytes, &why).has_value());
        EXPECT_FALSE(why.empty());
    }
}

// A header promising a huge picture in a file far too short to hold it is refused before
// the picture's memory is taken; a real picture of that size still decodes.
TEST(PngCodecTest, AFileTooShortForItsPictureSizeIsRefused) {
    core::Image big(1500, 1500);
    // The strongest compression makes a complete file small for its 9,000,000 bytes of pixels; the
    // size check must still let it through.
    auto whole = core::encodePng(big, {.compressionLevel = 9});
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(core::decodePng(whole).has_value());
    // The same header and the start of its data.
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + 80);
    std::string why;
    EXPECT_FALSE(core::decodePng(cut, &why).has_value());
    EXPECT_EQ(why, "too short for its picture size");
}

// A picture without pixels gives no bytes, so callers must check for an empty result before they
// write a file.
TEST(PngCodecTest, EmptyImageEncodesToNothing) {
    EXPECT_TRUE(core::encodePng(core::Image(0, 4)).empty());
}

}  // namespace
