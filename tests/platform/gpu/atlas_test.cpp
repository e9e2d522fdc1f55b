/*
 * Checks the reading of texture atlases from XML and JSON descriptions, and the textures they hand
 * out. A table covers which texts are parsed, which entries are skipped and which files are
 * refused, counting error lines through a log observer. The remaining tests look at regions,
 * frames, name lists, absurd numbers and the lifetime of a texture taken from an atlas. All of
 * them use a small blank sheet, since only sizes and positions matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/gpu/texture_atlas.h"

namespace {

// Makes a new 64x32 texture on each call. Those dimensions are the bounds that regions are cut to
// in the tests below.
std::shared_ptr<gpu::Texture> sheet() {
    return gpu::Texture::fromImage(core::Image(64, 32));
}

// One description with its expected outcome. An entry count of 0 is different from -1: the atlas
// exists but holds nothing.
struct AtlasCase {
    const char* name;
    bool json;
    const char* text;
    int entries;  // -1: the file is refused
    int logged;   // error lines
};

class AtlasTable : public ::testing::TestWithParam<AtlasCase> {
  protected:
    void SetUp() override {
        core::Log::setEcho(false);
        // The callback captures this fixture, so TearDown must remove it before the fixture is
        // destroyed; otherwise a later log line would call into a dead object.
        observer = core::Log::addObserver([this](core::LogLevel level, std::string_view) {
            if (level == core::LogLevel::Error) ++errors;
        });
    }
    void TearDown() override {
        core::Log::removeObserver(observer);
        // Echo is a global setting and is switched back on for the tests that follow.
        core::Log::setEcho(true);
    }
    int observer = 0;
    int errors = 0;
};

TEST_P(AtlasTable, ParsesOrRefuses) {
    const AtlasCase& c = GetParam();
    auto atlas = c.json ? gpu::TextureAtlas::fromJson(sheet(), c.text, c.name)
                        : gpu::TextureAtlas::fromXml(sheet(), c.text, c.name);
    if (c.entries < 0) {
        EXPECT_EQ(atlas, nullptr);
    } else {
        // Must stop the test on null, because the next line dereferences the atlas.
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(static_cast<int>(atlas->size()), c.entries);
    }
    EXPECT_EQ(errors, c.logged);
}

// A broken file costs one error and gives no atlas, while a bad entry costs one error and only
// itself. In xmlBadEntrySkipped the entry without a name and the one with a negative width are
// dropped, leaving one entry and two errors. The nested JSON case also shows that numbers written
// as strings are accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, AtlasTable,
    ::testing::Values(
        AtlasCase{
            "xmlTwo", false,
            R"(<TextureAtlas imagePath="a.png"><SubTexture name="b" x="0" y="0" width="8" height="8"/>)"
            R"(<SubTexture name="a" x="8" y="0" width="8" height="8"/></TextureAtlas>)",
            2, 0},
        AtlasCase{"xmlNotXml", false, "<TextureAtlas><SubTexture", -1, 1},
        AtlasCase{"xmlWrongRoot", false, "<font/>", -1, 1},
        AtlasCase{"xmlBadEntrySkipped", false,
                  R"(<TextureAtlas><SubTexture x="0" y="0" width="8" height="8"/>)"
                  R"(<SubTexture name="neg" x="0" y="0" width="-8" height="8"/>)"
                  R"(<SubTexture name="ok" x="0" y="0" width="8" height="8"/></TextureAtlas>)",
                  1, 2},
        AtlasCase{
            "jsonTop", true,
            R"({"imagePath":"a.png","SubTexture":[{"name":"a","x":0,"y":0,"width":8,"height":8}]})",
            1, 0},
        AtlasCase{
            "jsonNestedWithStrings", true,
            R"({"ATLAS":{"SubTexture":[{"name":"a","x":"0","y":"0","width":"8","height":"8"}]}})",
            1, 0},
        AtlasCase{"jsonBroken", true, R"({"SubTexture":[)", -1, 1},
        AtlasCase{"jsonNoList", true, R"({"frames":{}})", -1, 1},
        AtlasCase{"jsonEntryWithoutSize", true, R"({"SubTexture":[{"name":"a","x":0}]})", 0, 1}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(Atlas, RegionsFramesAndPrefixLists) {
    auto atlas = gpu::TextureAtlas::fromXml(sheet(),
                                            R"(<TextureAtlas imagePath="sheet.png">
             <SubTexture name="Tap_0002" x="10" y="4" width="6" height="5" frameX="-2" frameY="-3" frameWidth="12" frameHeight="10"/>
             <SubTexture name="Tap_0001" x="0" y="0" width="8" height="8"/>
             <SubTexture name="Other" x="0" y="0" width="200" height="200"/>
           </TextureAtlas>)");
    ASSERT_NE(atlas, nullptr);
    auto t2 = atlas->getTexture("Tap_0002");
    ASSERT_NE(t2, nullptr);
    // With a frame, the reported size is the frame's 12x10 and not the 6x5 cut from the sheet.
    EXPECT_EQ(t2->width(), 12);
    EXPECT_EQ(t2->height(), 10);
    EXPECT_EQ(t2->region(), (gpu::Rect{10, 4, 6, 5}));
    // The frame offsets are negative positions, so -2 and -3 put the drawn part at 2, 3 inside the
    // frame.
    EXPECT_EQ(t2->drawnRect(), (gpu::Rect{2, 3, 6, 5}));
    // The names come back sorted although the file lists Tap_0002 first, which keeps numbered
    // pictures in playing order.
    EXPECT_EQ(atlas->getNames("Tap_"), (std::vector<std::string>{"Tap_0001", "Tap_0002"}));
    EXPECT_EQ(atlas->getTextures("Tap_").front(), atlas->getTexture("Tap_0001"));
    // An unknown name gives null, so callers have to check before using the result.
    EXPECT_EQ(atlas->getTexture("missing"), nullptr);
    // A region reaching outside the sheet is cut to it.
    EXPECT_EQ(atlas->getTexture("Other")->region(), (gpu::Rect{0, 0, 64, 32}));
    EXPECT_EQ(gpu::TextureAtlas::imagePathOfXml(R"(<TextureAtlas imagePath="sheet.png"/>)"),
              "sheet.png");
    EXPECT_EQ(gpu::TextureAtlas::imagePathOfJson(R"({"imagePath":"j.png","SubTexture":[]})"),
              "j.png");
}

// Entries whose numbers are not numbers, or whose frame no picture could have, give plain
// textures inside the sheet: copying their pixels stays small and well-defined.
TEST(Atlas, AbsurdNumbersInAnEntryAreNotTrusted) {
    auto atlas = gpu::TextureAtlas::fromXml(sheet(),
                                            R"(<TextureAtlas>
             <SubTexture name="nan" x="nan" y="2" width="inf" height="4"/>
             <SubTexture name="huge" x="1" y="1" width="10" height="10" frameX="0" frameY="0" frameWidth="40000" frameHeight="40000"/>
             <SubTexture name="far" x="1" y="1" width="10" height="10" frameX="-1e12" frameY="0" frameWidth="20" frameHeight="20"/>
           </TextureAtlas>)");
    ASSERT_NE(atlas, nullptr);
    // The unusable x and width both become 0, while the valid y and height are kept.
    EXPECT_EQ(atlas->getTexture("nan")->region(), (gpu::Rect{0, 2, 0, 4}));
    for (const char* name : {"huge", "far"}) {
        auto t = atlas->getTexture(name);
        // Only the frame is dropped; the 10x10 region survives. Copying at the claimed frame size
        // of 40000x40000 would need 1.6 billion pixels.
        EXPECT_FALSE(t->frame().has_value()) << name;
        EXPECT_EQ(t->copyPixels().width, 10) << name;
    }
}

TEST(Atlas, TexturesStayValidWhileShownAfterTheAtlasIsGone) {
    // Declared outside the inner block, so it becomes the only thing the test still holds once the
    // atlas and the temporary sheet pointer are gone.
    std::shared_ptr<gpu::Texture> kept;
    {
        auto atlas = gpu::TextureAtlas::fromXml(
            sheet(),
            R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
        kept = atlas->getTexture("a");
    }
    // The kept texture has to hold its sheet by itself, and the width of 64 shows that it is the
    // whole sheet, not the 8-pixel region.
    ASSERT_NE(kept->source(), nullptr);
    EXPECT_EQ(kept->source()->width(), 64);
}

}  // namespace
