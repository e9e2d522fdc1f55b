// The page files of the coloring book: their names, the exact bytes of the sticker layout,
// the layout reader on good and broken texts, and the canvas and glitter pictures written and
// read back from their files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/png_codec.h"
#include "platform/files/folder.h"
#include "scenes/ColoringBook/Coloring_Page_Files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Records = std::vector<Page_Sticker_Record>;

// Binary mode keeps line ends as they are on disk, so comparisons with expected texts are byte for
// byte. A path that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An existing file is cut to nothing first, so repeated calls leave just the last bytes. The
// unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before the next read.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every test gets its own fixture object. The files member is built from dir.path(), so dir must
// stay declared above it: members are initialised in the order of their declaration.
class PageFiles : public ::testing::Test {
  protected:
    testsupport::TempDir dir{"vardel2-page-files"};
    Coloring_Page_Files files{files::Folder(dir.path(), true)};

    // Runs Read_Canvas or Read_Glitter and checks that the answer waits for the next frame.
    template <class Read>
    classic::BitmapDataPtr readPicture(Read read) {
        // The callback writes to these locals by reference, so it has to run before readPicture
        // returns.
        bool answered = false;
        classic::BitmapDataPtr picture;
        read([&](classic::BitmapDataPtr p) {
            answered = true;
            picture = std::move(p);
        });
        // A reader that called back directly would pass a simple check of the picture, so the flag
        // is tested before any frame runs. The answer is then due in the single runFrame that
        // follows.
        EXPECT_FALSE(answered) << "the answer came on the same turn";
        core::FrameLoop::instance().runFrame();
        EXPECT_TRUE(answered) << "no answer on the next frame";
        // One more frame runs while the two locals still exist, so a callback that comes a frame
        // late has live variables to write to.
        core::FrameLoop::instance().runFrame();
        return picture;
    }
    // The generic lambda lets readPicture hand its own callback to either reader, so canvas and
    // glitter go through the same timing checks.
    classic::BitmapDataPtr readCanvas(int page) {
        return readPicture([&](auto done) { files.Read_Canvas(page, std::move(done)); });
    }
    classic::BitmapDataPtr readGlitter(int page) {
        return readPicture([&](auto done) { files.Read_Glitter(page, std::move(done)); });
    }
};

// The page number is written without padding, so 12 simply follows the last underscore. The pack
// name is a constructor argument that defaults to Dimbletots, and a second object on the same
// folder with another pack gets names that do not clash.
TEST_F(PageFiles, NamesCarryThePackAndThePageNumber) {
    EXPECT_EQ(files.Canvas_Name(1), "Dimbletots_Page_1.png");
    EXPECT_EQ(files.Glitter_Name(3), "Dimbletots_Glitter_3.png");
    EXPECT_EQ(files.Sticker_Name(6), "Dimbletots_Sticker_6.xml");
    EXPECT_EQ(files.Canvas_Name(12), "Dimbletots_Page_12.png");
    Coloring_Page_Files other(files::Folder(dir.path(), true), "Other");
    EXPECT_EQ(other.Sticker_Name(2), "Other_Sticker_2.xml");
}

TEST_F(PageFiles, APageWithoutStickersWritesOnlyTheRootElement) {
    ASSERT_TRUE(files.Save_Stickers(2, {}));
    // The closing tag ends the file with no line break after it, and the comparison would fail on
    // a single extra byte.
    EXPECT_EQ(readFile(dir.path() / "Dimbletots_Sticker_2.xml"), "<Stickers>\n</Stickers>");
}

TEST_F(PageFiles, TwoStickersAreWrittenByteForByte) {
    // 1.2300000000000002 is the next double above 1.23 and needs all 17 digits. A writer with a
    // fixed, smaller precision would store 1.23 and change the scale on the way to disk.
    const Records stickers = {{3, 412.5, 200, 1}, {17, 683, 101.75, 1.2300000000000002}};
    ASSERT_TRUE(files.Save_Stickers(4, stickers));
    // Positions keep their fraction in the file, as in 412.5 and 101.75. They are cut to whole
    // numbers when the layout is read, not when it is written.
    EXPECT_EQ(readFile(dir.path() / "Dimbletots_Sticker_4.xml"),
              "<Stickers>\n"
              "<ThisSticker>\n<IdIndex>3</IdIndex>\n<pX>412.5</pX>\n<pY>200</pY>\n<cS>1</cS>\n"
              "</ThisSticker>\n"
              "<ThisSticker>\n<IdIndex>17</IdIndex>\n<pX>683</pX>\n<pY>101.75</pY>\n"
              "<cS>1.2300000000000002</cS>\n</ThisSticker>\n"
              "</Stickers>");
}

TEST(PageFileNumbers, AreWholeOrTheShortestExactDecimal) {
    struct Case {
        double value;
        const char* text;
    };
    // Each row pins one way number formatting can go wrong: a whole value must not gain a decimal
    // point, very large and very small values must not use an exponent, and negative zero must
    // lose its sign. NaN and infinity become 0, because the layout reader refuses such texts and
    // would drop the whole sticker.
    const Case cases[] = {
        {683, "683"},
        {412.5, "412.5"},
        {1.2300000000000002, "1.2300000000000002"},
        {1.23, "1.23"},
        {0.1, "0.1"},
        {-20.25, "-20.25"},
        {-7, "-7"},
        {0, "0"},
        {-0.0, "0"},
        {1e21, "1000000000000000000000"},
        {1e-7, "0.0000001"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Coloring_Page_Files::Layout_Number(c.value), c.text) << c.text;
    }
}

// Takes texts rather than numbers so the table can put in values no writer would produce, such as
// "12px" or an empty string. The shape is the one Save_Stickers writes for a single sticker.
std::string sticker(const std::string& id, const std::string& x, const std::string& y,
                    const std::string& scale) {
    return "<ThisSticker>\n<IdIndex>" + id + "</IdIndex>\n<pX>" + x + "</pX>\n<pY>" + y +
           "</pY>\n<cS>" + scale + "</cS>\n</ThisSticker>\n";
}

TEST(StickerLayoutReader, ReadsTheRecordsAndSkipsWhatItCannotTrust) {
    // A valid sticker placed after a bad one in several rows. Its return shows that the reader
    // skips one element and carries on, instead of giving up on the rest of the text.
    const std::string good = sticker("5", "100", "200", "1");
    // Each row pairs a layout text with the records expected from it. Positions are cut towards
    // zero, not rounded down: 683.45 gives 683 and -12.9 gives -12, not -13. Ids are cut too, so
    // 2.9 gives 2. Of two pX elements in one sticker the first counts, so 1 wins over 99. The
    // 32-bit limit allows for the cut: 2147483647.5 is accepted as 2147483647, while -2147483649
    // drops the sticker. A scale out of range is moved to the nearest bound instead: 5 becomes 2,
    // and -1 becomes 0.5.
    const std::vector<std::pair<std::string, Records>> cases = {
        {"<Stickers>\n</Stickers>", {}},
        {"<Stickers>\n" + sticker("2", "683.45", "-12.9", "1.2300000000000002") + "</Stickers>",
         {{2, 683, -12, 1.2300000000000002}}},
        {"<Stickers>" + sticker("3", "412.5", "0.99", "0.75") + good + "</Stickers>",
         {{3, 412, 0, 0.75}, {5, 100, 200, 1}}},
        // Not well-formed: nothing at all.
        {"<Stickers>\n" + sticker("2", "1", "2", "1"), {}},
        {"", {}},
        {"not xml", {}},
        {"<Stickers><ThisSticker><IdIndex>2</IdIndex></Stickers>", {}},
        // Unknown elements and texts are ignored; a sticker nested deeper is not one.
        {"<Stickers><Other>9</Other><ThisSticker><Rot>45</Rot><IdIndex>4</IdIndex><pX>1</pX>"
         "<pY>2</pY><cS>1.5</cS><pX>99</pX></ThisSticker><Deep>" +
             good + "</Deep></Stickers>",
         {{4, 1, 2, 1.5}}},
        // Blanks around a number are allowed (the reader trims texts).
        {"<Stickers><ThisSticker><IdIndex> 6 </IdIndex><pX>\n10\n</pX><pY>\t20</pY>"
         "<cS>1 </cS></ThisSticker></Stickers>",
         {{6, 10, 20, 1}}},
        // A missing or empty text skips that sticker only.
        {"<Stickers><ThisSticker><IdIndex>2</IdIndex><pX>1</pX><pY>2</pY></ThisSticker>" + good +
             "</Stickers>",
         {{5, 100, 200, 1}}},
        {"<Stickers>" + sticker("2", "", "2", "1") + good + "</Stickers>", {{5, 100, 200, 1}}},
        {"<Stickers>" + sticker("", "1", "2", "1") + "</Stickers>", {}},
        {"<Stickers><ThisSticker/>" + good + "</Stickers>", {{5, 100, 200, 1}}},
        // Bad numbers.
        {"<Stickers>" + sticker("two", "1", "2", "1") + good + "</Stickers>", {{5, 100, 200, 1}}},
        {"<Stickers>" + sticker("2", "1,5", "2", "1") + "</Stickers>", {}},
        {"<Stickers>" + sticker("2", "0x10", "2", "1") + "</Stickers>", {}},
        {"<Stickers>" + sticker("2", "12px", "2", "1") + "</Stickers>", {}},
        {"<Stickers>" + sticker("2", "1", "inf", "1") + "</Stickers>", {}},
        {"<Stickers>" + sticker("2", "1", "2", "nan") + "</Stickers>", {}},
        {"<Stickers>" + sticker("2", "1e999", "2", "1") + "</Stickers>", {}},
        {"<Stickers>" + sticker("2", "1", "2", "NaN") + "</Stickers>", {}},
        // Positions and ids outside a 32-bit whole number; ids below 1.
        {"<Stickers>" + sticker("2", "3000000000", "2", "1") + "</Stickers>", {}},
        {"<Stickers>" + sticker("2", "1", "-2147483649", "1") + "</Stickers>", {}},
        {"<Stickers>" + sticker("2", "2147483647.5", "-2147483648", "1") + "</Stickers>",
         {{2, 2147483647, -2147483648.0, 1}}},
        {"<Stickers>" + sticker("1e10", "1", "2", "1") + "</Stickers>", {}},
        {"<Stickers>" + sticker("0", "1", "2", "1") + sticker("-3", "1", "2", "1") + "</Stickers>",
         {}},
        {"<Stickers>" + sticker("2.9", "1", "2", "1") + "</Stickers>", {{2, 1, 2, 1}}},
        // Scales held within [0.5, 2].
        {"<Stickers>" + sticker("2", "1", "2", "5") + sticker("3", "1", "2", "0.1") +
             sticker("4", "1", "2", "-1") + "</Stickers>",
         {{2, 1, 2, 2}, {3, 1, 2, 0.5}, {4, 1, 2, 0.5}}},
    };
    for (const auto& [text, expected] : cases) {
        // The rows have no names, so the text itself is printed with a failure to show which one
        // broke.
        SCOPED_TRACE(text);
        const Records got = Coloring_Page_Files::Parse_Sticker_Layout(text);
        // The sizes must match before the loop, as expected is indexed by the length of got. A
        // mismatch ends the test here, and the rows after it do not run.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].id, expected[i].id) << i;
            EXPECT_EQ(got[i].x, expected[i].x) << i;
            EXPECT_EQ(got[i].y, expected[i].y) << i;
            // The comparison is exact on purpose: a reader that lost the last digit of
            // 1.2300000000000002 would pass a check with a tolerance.
            EXPECT_EQ(got[i].scale, expected[i].scale) << i;
        }
    }
}

TEST_F(PageFiles, StickersComeBackFromTheirFile) {
    EXPECT_TRUE(files.Read_Stickers(1).empty()) << "no file: no stickers";
    // Saving and reading is not a perfect round trip for positions: 683.45 comes back as 683 and
    // 300.5 as 300. The scale survives bit for bit, and 2 sits on the upper bound, which is still
    // allowed.
    ASSERT_TRUE(files.Save_Stickers(1, {{9, 683.45, 300.5, 1.2300000000000002}, {1, 0, 0, 2}}));
    const Records back = files.Read_Stickers(1);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].id, 9);
    EXPECT_EQ(back[0].x, 683);
    EXPECT_EQ(back[0].y, 300);
    EXPECT_EQ(back[0].scale, 1.2300000000000002);
    EXPECT_EQ(back[1].id, 1);
    EXPECT_EQ(back[1].scale, 2);
    EXPECT_TRUE(files.Read_Stickers(2).empty()) << "another page has its own file";

    // The broken text replaces the file that has just given two stickers, so an empty result also
    // shows that the file is read again on each call.
    writeFile(dir.path() / "Dimbletots_Sticker_1.xml", "<Stickers><ThisSticker>");
    EXPECT_TRUE(files.Read_Stickers(1).empty()) << "a broken file reads as none";
}

// A canvas as a child leaves it: opaque, every pixel different enough to catch a swapped
// channel, a shifted row or a lost bit.
classic::BitmapDataPtr paintedCanvas(std::uint32_t seed) {
    auto canvas = classic::BitmapData::create(1366, 768, true, 0xFFFFFFFF);
    std::uint32_t* p = canvas->mutablePixels();
    // Unsigned arithmetic wraps, so any seed is valid, and the same seed gives the same picture on
    // every run.
    std::uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1366; ++x) {
            state = state * 1664525u + 1013904223u;
            // The page is a checkerboard of 40 by 30 tiles: (0, 0) gives 0 and takes 11B186, (40,
            // 0) gives 1 and takes D51138.
            const std::uint32_t band = (x / 40 + y / 30) % 2 ? 0x00D51138u : 0x0011B186u;
            // The shift binds tighter than the mask, so the noise reaches just the low four bits
            // of each colour channel. A red of 11 becomes something from 10 to 1F and alpha stays
            // FF.
            p[y * 1366 + x] = 0xFF000000u | (band ^ (state >> 8 & 0x0F0F0F));
        }
    }
    return canvas;
}

// A glitter layer: black, the mark FFCCCCCC in a few sprays, paint laid over some of it.
classic::BitmapDataPtr glitterLayer() {
    auto glitter = classic::BitmapData::create(1366, 768, true, 0xFF000000);
    // The points step through the page with wrap-around: i = 1 lands on (37, 91) and i = 37 on (3,
    // 295). No point repeats within 4000 steps.
    for (int i = 0; i < 4000; ++i) glitter->setPixel32((i * 37) % 1366, (i * 91) % 768, 0xFFCCCCCC);
    // Drawn after the marks, so those inside x 600 to 719 and y 300 to 379 are covered. The
    // round-trip test looks at (650, 320) within this box.
    glitter->fillRect({600, 300, 120, 80}, 0xFF4BBEC8);
    // The bottom row is solid marks, so a picture that lost or shifted its last row would show it
    // at (0, 767).
    glitter->fillRect({0, 767, 1366, 1}, 0xFFCCCCCC);
    return glitter;
}

// Differences are counted and reported once, since a check per pixel could print about a million
// failures. The size checks come first to keep the loop inside both buffers; when one fails, it
// leaves this helper but not the calling test.
void expectSamePixels(const classic::BitmapData& a, const classic::BitmapData& b) {
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    const std::size_t n = std::size_t(a.width()) * std::size_t(a.height());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < n; ++i) differ += a.pixels()[i] != b.pixels()[i];
    EXPECT_EQ(differ, 0u) << "pixels differ";
}

// The header of a PNG file: 8-bit RGBA, the page's size.
void expectPageSizedRgba(const std::string& png) {
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together, so a
    // longer file has every offset read below.
    ASSERT_GT(png.size(), 33u);
    // PNG stores numbers with the high byte first: 1366 is 00 00 05 56. The bytes go through
    // uint8_t because char may be signed, and a value above 7F would then spill ones into the
    // higher bits.
    auto big = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(png[at])) << 24 |
               std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(png[at + 2])) << 8 | std::uint8_t(png[at + 3]);
    };
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(big(16), 1366u);
    EXPECT_EQ(big(20), 768u);
    EXPECT_EQ(int(png[24]), 8) << "bit depth";
    EXPECT_EQ(int(png[25]), 6) << "colour type RGBA";
}

TEST_F(PageFiles, CanvasAndGlitterComeBackBitExactFromTheirFiles) {
    const auto canvas = paintedCanvas(7);
    const auto glitter = glitterLayer();
    ASSERT_TRUE(files.Save_Canvas(3, *canvas));
    ASSERT_TRUE(files.Save_Glitter(3, *glitter));
    expectPageSizedRgba(readFile(dir.path() / "Dimbletots_Page_3.png"));
    expectPageSizedRgba(readFile(dir.path() / "Dimbletots_Glitter_3.png"));

    // Through the platform's own decoder as well, straight from the file's bytes.
    const std::string bytes = readFile(dir.path() / "Dimbletots_Glitter_3.png");
    // The span only points into bytes, which therefore has to be a named string that outlives the
    // call.
    const auto decoded = core::decodePng(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixel(0, 767)[0], 0xCC);
    EXPECT_EQ(decoded->pixel(0, 767)[3], 0xFF);

    const auto canvasBack = readCanvas(3);
    ASSERT_TRUE(canvasBack);
    expectSamePixels(*canvasBack, *canvas);
    const auto glitterBack = readGlitter(3);
    ASSERT_TRUE(glitterBack);
    expectSamePixels(*glitterBack, *glitter);
    EXPECT_EQ(glitterBack->getPixel32(0, 767), 0xFFCCCCCCu) << "a mark sparkles again";
    EXPECT_EQ(glitterBack->getPixel32(650, 320), 0xFF4BBEC8u) << "paint over the marks stays";
}

TEST_F(PageFiles, ASecondSaveReplacesTheFirst) {
    ASSERT_TRUE(files.Save_Canvas(1, *paintedCanvas(1)));
    const auto second = paintedCanvas(2);
    // The second picture comes from another seed, so a save that kept the old file would be caught
    // by the pixel comparison.
    ASSERT_TRUE(files.Save_Canvas(1, *second));
    const auto back = readCanvas(1);
    ASSERT_TRUE(back);
    expectSamePixels(*back, *second);
    // Counts every entry in the test's folder, so a helper file left under any name would make it
    // more than one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1)
        << "one file, no temporary left";
}

TEST_F(PageFiles, AnEmptyPictureIsNotWritten) {
    // With no width and no height there is nothing to encode. Both saves must report failure
    // through their result.
    const auto empty = classic::BitmapData::create(0, 0);
    EXPECT_FALSE(files.Save_Canvas(1, *empty));
    EXPECT_FALSE(files.Save_Glitter(1, *empty));
    EXPECT_FALSE(fs::exists(dir.path() / "Dimbletots_Page_1.png"));
}

// Every picture file that cannot give a page reads as none, on the next frame as ever.
TEST_F(PageFiles, APictureThatCannotBeAPageReadsAsNone) {
    // The good file stays on page 1 and the damaged bytes go to page 2, so the last check can
    // still use the good one.
    ASSERT_TRUE(files.Save_Canvas(1, *paintedCanvas(3)));
    const std::string good = readFile(dir.path() / "Dimbletots_Page_1.png");
    const std::string small = [] {
        const auto png = classic::BitmapData::create(100, 50, true, 0xFFFFFFFF)->encodePng();
        return std::string(png.begin(), png.end());
    }();
    // A valid PNG just one column over the page's 1366 shows that the size must match exactly, not
    // merely be large enough.
    const std::string large = [] {
        const auto png = classic::BitmapData::create(1367, 768, true, 0xFFFFFFFF)->encodePng();
        return std::string(png.begin(), png.end());
    }();
    std::string flipped = good;
    // XOR with a value other than zero always changes the byte. PNG chunks carry a CRC-32, which a
    // single changed byte in the chunk's data cannot satisfy.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5A);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"only the header", good.substr(0, 33)},
        {"a byte changed", flipped},
        {"not a picture", "<Stickers>\n</Stickers>"},
        {"too small", small},
        {"one column too wide", large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir.path() / "Dimbletots_Page_2.png", c.bytes);
        writeFile(dir.path() / "Dimbletots_Glitter_2.png", c.bytes);
        // A failed read still calls back, with a null picture, and readPicture checks that this
        // too waits for the next frame. A caller can thus wait for one answer in both cases.
        EXPECT_EQ(readCanvas(2), nullptr);
        EXPECT_EQ(readGlitter(2), nullptr);
    }
    EXPECT_EQ(readCanvas(5), nullptr) << "missing";
    // The name exists here, so a test for existence alone would not be enough to decide that there
    // is a picture.
    fs::create_directory(dir.path() / "Dimbletots_Glitter_5.png");
    EXPECT_EQ(readGlitter(5), nullptr) << "a folder in the file's place";
    EXPECT_NE(readCanvas(1), nullptr) << "the good page still reads";
}

// The canvas after a read-back picture is put into it, against the canvas after the same
// file decoded to RGBA, made a bitmap and copied in.
TEST_F(PageFiles, APictureReadBackPutsTheSamePixelsAsTheRgbaDecodeAndCopy) {
    core::Image img(Coloring_Page_Files::kPageWidth, Coloring_Page_Files::kPageHeight);
    std::uint32_t seed = 99;
    // All four channels get noise, alpha included, so most pixels are partly transparent. That is
    // where two ways of converting a colour would differ. The top byte of the generator is used
    // because its low bits repeat after short periods.
    for (std::uint8_t& byte : img.rgba) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    const std::vector<std::uint8_t> png =
        core::encodePng(img, Coloring_Page_Files::kPictureOptions);
    // The encoded bytes are stored directly, without Save_Canvas or Save_Glitter, so reader and
    // reference start from the very same PNG.
    ASSERT_TRUE(files::Folder(dir.path(), true).writeBytes("Dimbletots_Page_4.png", png));
    ASSERT_TRUE(files::Folder(dir.path(), true).writeBytes("Dimbletots_Glitter_4.png", png));

    // One reference on white serves both rounds. The glitter layer starts black and must still
    // match it, so nothing of the background may show through the copied picture.
    const auto reference = classic::BitmapData::create(img.width, img.height, false, 0xFFFFFFFF);
    const auto decoded = core::decodePng(png);
    ASSERT_TRUE(decoded.has_value());
    const auto copied = classic::BitmapData::fromImage(*decoded, true);
    reference->copyPixels(*copied, copied->rect(), {0, 0});

    for (bool glitter : {false, true}) {
        SCOPED_TRACE(glitter ? "glitter layer" : "canvas");
        auto picture = glitter ? readGlitter(4) : readCanvas(4);
        ASSERT_TRUE(picture);
        auto layer = classic::BitmapData::create(img.width, img.height, false,
                                                 glitter ? 0xFF000000 : 0xFFFFFFFF);
        // Put_Picture empties its second argument, so a picture can be put once and must be read
        // again for another use.
        Coloring_Page_Files::Put_Picture(*layer, *picture);
        EXPECT_TRUE(picture->empty()) << "the picture is used up";
        int differing = 0;
        for (int y = 0; y < layer->height(); ++y)
            for (int x = 0; x < layer->width(); ++x)
                differing += layer->getPixel32(x, y) != reference->getPixel32(x, y);
        EXPECT_EQ(differing, 0);
        // The source alphas are noise, yet the target was created without transparency and has to
        // report full alpha.
        EXPECT_EQ(layer->getPixel32(0, 0) >> 24, 0xFFu) << "the layer stays opaque";
    }
}

}  // namespace
