// PNG bytes decoded straight into ARGB words give exactly the words the RGBA decode and a
// conversion give, for transparent and opaque pictures, and refuse what the RGBA decode
// refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/png_codec.h"

namespace {

// Fills every channel, alpha included, with noise from a fixed seed, so each run sees the same
// picture. The unsigned arithmetic wraps by definition, and the byte is taken from bits 16 to 23
// because the low bits of such a generator repeat after short periods.
core::Image picture(int width, int height) {
    core::Image img(width, height);
    std::uint32_t seed = 12345;
    for (std::uint8_t& byte : img.rgba) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 16);
    }
    return img;
}

// The words as the RGBA decode's bytes say they are.
std::vector<std::uint32_t> wordsOf(const core::Image& img, std::uint32_t orMask) {
    std::vector<std::uint32_t> words;
    // Bytes are stored R, G, B, A and packed as A, R, G, B from the top: 11 22 33 44 becomes
    // 0x44112233. The casts come before the shifts, since a byte shifted by 24 as an int could
    // overflow. The mask is applied last, so 0xFF000000 forces alpha and leaves the colour alone.
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        words.push_back((std::uint32_t(img.rgba[i + 3]) << 24 | std::uint32_t(img.rgba[i]) << 16 |
                         std::uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]) |
                        orMask);
    }
    return words;
}

// The decoder reports the size through the callback and writes into the memory that returns. The
// vector is not resized after that, so the pointer stays valid for the whole decode. If the
// callback is not called, width and height keep the caller's values.
std::vector<std::uint32_t> decodeWords(const std::vector<std::uint8_t>& bytes, std::uint32_t orMask,
                                       int& width, int& height) {
    std::vector<std::uint32_t> words;
    std::string why;
    const bool ok = core::decodePngArgb(
        bytes,
        [&](int w, int h) {
            width = w;
            height = h;
            // The filler is there to expose gaps: a word the decoder leaves unwritten keeps it and
            // will not match the expected picture.
            words.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xDEADBEEF);
            return words.data();
        },
        orMask, &why);
    EXPECT_TRUE(ok) << why;
    return words;
}

TEST(PngWords, AreTheWordsOfTheRgbaDecode) {
    struct Case {
        const char* name;
        int width, height;
        core::PngOptions options;
        std::uint32_t orMask;
    };
    // The options are, in order, compression level, opaque and up filter only.
    const Case cases[] = {
        {"small, transparent", 5, 3, {}, 0},
        {"page size, up filter, level 1", 1366, 768, {1, false, true}, 0},
        {"page size, alpha forced", 1366, 768, {1, false, true}, 0xFF000000u},
        {"RGB file", 40, 30, {6, true, false}, 0},
        {"one pixel", 1, 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::Image img = picture(c.width, c.height);
        const std::vector<std::uint8_t> bytes = core::encodePng(img, c.options);
        ASSERT_FALSE(bytes.empty());
        const auto rgba = core::decodePng(bytes);
        ASSERT_TRUE(rgba.has_value());
        int width = 0, height = 0;
        const std::vector<std::uint32_t> words = decodeWords(bytes, c.orMask, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // Compared with the decoded picture rather than the source, because the RGB file has lost
        // its alpha. A plain true or false also keeps a mismatch from printing over a million
        // words for a full page.
        EXPECT_TRUE(words == wordsOf(*rgba, c.orMask)) << "words differ from the RGBA decode";
    }
}

// Uses known bytes, so a channel mix-up that the RGBA path shared could not hide. The second pixel
// has alpha 0 and must still keep its colour, which shows that colours are not multiplied by
// alpha.
TEST(PngWords, ChannelsLandInTheirPlaces) {
    core::Image img(2, 1);
    const std::uint8_t px[] = {0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0x00};
    std::copy(std::begin(px), std::end(px), img.rgba.begin());
    int width = 0, height = 0;
    const auto words = decodeWords(core::encodePng(img), 0, width, height);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], 0x44112233u);
    EXPECT_EQ(words[1], 0x00AABBCCu);
    EXPECT_EQ(decodeWords(core::encodePng(img), 0xFF000000u, width, height)[1], 0xFFAABBCCu);
    // An RGB file is opaque.
    core::PngOptions rgb;
    rgb.opaque = true;
    EXPECT_EQ(decodeWords(core::encodePng(img, rgb), 0, width, height)[1], 0xFFAABBCCu);
}

// Three kinds of failure: input refused before the callback is asked for memory, pixel data that
// turns out bad while decoding, and a good file for which the callback returns null.
TEST(PngWords, RefusesWhatDoesNotDecodeAndAsksForNoWords) {
    std::vector<std::uint8_t> bytes = core::encodePng(picture(64, 64));
    const std::vector<std::vector<std::uint8_t>> broken = {
        {},
        {1, 2, 3, 4, 5, 6, 7, 8},
        std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 40),  // the header only
    };
    for (const auto& b : broken) {
        bool asked = false;
        std::string why;
        EXPECT_FALSE(core::decodePngArgb(
            b,
            [&](int, int) -> std::uint32_t* {
                asked = true;
                return nullptr;
            },
            0, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(asked) << "words asked for a picture that cannot be read";
    }
    // Damaged picture data: the words may be asked for, but the decode fails.
    std::vector<std::uint8_t> damaged = bytes;
    // Leaves the first half and the last 12 bytes, the closing IEND chunk, as they were. The file
    // still begins and ends properly, so the failure has to be found in the picture data.
    for (std::size_t i = damaged.size() / 2; i < damaged.size() - 12; ++i) damaged[i] ^= 0x5A;
    std::vector<std::uint32_t> words;
    std::string why;
    EXPECT_FALSE(core::decodePngArgb(
        damaged,
        [&](int w, int h) {
            words.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            return words.data();
        },
        0, &why));
    EXPECT_FALSE(why.empty());
    // No words to write into: refused.
    EXPECT_FALSE(core::decodePngArgb(bytes, [](int, int) -> std::uint32_t* { return nullptr; }));
}

}  // namespace

namespace {

// Encoding from words writes the very bytes the RGBA encode writes, with every setting.
TEST(PngWords, EncodeTheSameBytesAsTheRgbaEncode) {
    const core::Image img = picture(300, 200);
    // The words keep their alpha, so with the opaque setting the encoder itself has to leave it
    // out.
    std::vector<std::uint32_t> words = wordsOf(img, 0);
    for (const core::PngOptions& options :
         {core::PngOptions{}, core::PngOptions{1, false, true}, core::PngOptions{6, true, false},
          core::PngOptions{9, false, false}}) {
        SCOPED_TRACE(std::to_string(options.compressionLevel) +
                     (options.opaque ? " RGB" : " RGBA"));
        const auto fromWords = core::encodePngArgb(words.data(), img.width, img.height, options);
        ASSERT_FALSE(fromWords.empty());
        // Equal bytes are a stronger demand than equal pixels: filters and compression must come
        // out the same too.
        EXPECT_TRUE(fromWords == core::encodePng(img, options));
    }
    // A zero width or a null pointer gives an empty result, as an empty picture does in the RGBA
    // encode.
    EXPECT_TRUE(core::encodePngArgb(words.data(), 0, 10).empty());
    EXPECT_TRUE(core::encodePngArgb(nullptr, 10, 10).empty());
}

}  // namespace
