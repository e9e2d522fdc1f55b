// The assets compiled into the program.
#include "app/builtin/builtin.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/png_codec.h"

TEST(Builtin, PicturesArePngsOfTheirSizes) {
    const auto startup = core::decodePng(builtin::startupPicture());
    // The checks that stop the test come before the decoded picture is used, since a failed decode
    // leaves nothing to dereference.
    ASSERT_TRUE(startup);
    EXPECT_EQ(startup->width, 1366);
    EXPECT_EQ(startup->height, 768);
    const auto frame = core::decodePng(builtin::progressFrame());
    const auto bar = core::decodePng(builtin::progressBar());
    ASSERT_TRUE(frame && bar);
    // The bar sits at (5, 5) inside the frame and fills it but for that margin.
    EXPECT_EQ(bar->width + 2 * builtin::kProgressBarX, frame->width);
    EXPECT_EQ(bar->height + 2 * builtin::kProgressBarY, frame->height);
    const auto loading = core::decodePng(builtin::coloringLoadingPicture());
    ASSERT_TRUE(loading);
    // Only an upper bound: this picture may be smaller than the 1366 x 768 startup picture.
    EXPECT_LE(loading->width, 1366);
    EXPECT_LE(loading->height, 768);
}

TEST(Builtin, FourFontsUnderTheApplicationsFamilyNamesWithLicences) {
    const char* families[] = {"VagRounded", "Dancing_Superserif", "Kinghorn", "Corbel"};
    // With exactly four fonts and four different families found below, an extra font added without
    // updating this list fails here.
    ASSERT_EQ(builtin::fonts().size(), 4u);
    for (const char* family : families) {
        const builtin::Font* f = builtin::font(family);
        ASSERT_NE(f, nullptr) << family;
        // Also guarantees that the four signature bytes compared below exist.
        ASSERT_GT(f->bytes.size(), 1000u);
        // TrueType (00 01 00 00) or OpenType CFF ("OTTO").
        const bool ttf = std::memcmp(f->bytes.data(), "\0\1\0\0", 4) == 0;
        // memcmp with an explicit length is needed because the TrueType signature contains zero
        // bytes, where a string comparison would stop.
        const bool otf = std::memcmp(f->bytes.data(), "OTTO", 4) == 0;
        EXPECT_TRUE(ttf || otf) << family;
        EXPECT_FALSE(f->face.empty());
        EXPECT_NE(f->license.find("License"), std::string_view::npos) << family;
    }
    // An unknown family gives null, not a substitute font.
    EXPECT_EQ(builtin::font("Arial"), nullptr);
}
