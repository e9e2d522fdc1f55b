// The level file's reading rules: where values come from, how numbers and the object list
// are read, and which files are refused.
#include <gtest/gtest.h>

#include <cmath>

#include "games/DragonRacer/LevelFile.h"
#include "tests/app/racer/racer_fixture.h"

namespace {

using racertest::xmlDocument;

// Gives an empty optional when the file is refused, so callers have to test the result before they
// use a tile.
std::optional<LevelFile> readText(const std::string& text) {
    return LevelFile::read(xmlDocument(text), "Level_test");
}

TEST(LevelFileNumbers, RealsAndWholeNumbersFromText) {
    const struct {
        const char* text;
        double real;
        int whole;
    } cases[] = {
        {"", 0, 0},          {"12", 12, 12},     {" 12 ", 12, 12}, {"300.7", 300.7, 300},
        {"-1", -1, -1},      {"-2.9", -2.9, -2}, {"+5", 5, 5},     {".5", 0.5, 0},
        {"1e3", 1000, 1000}, {"abc", 0, 0},      {"12px", 0, 0},   {"1e", 0, 0},
        {"nan", 0, 0},       {"inf", 0, 0},      {"1e400", 0, 0},  {"1e20", 1e20, 0},
        {"3,5", 0, 0},       {"0x10", 0, 0},
    };
    for (const auto& c : cases) {
        // The quotes in the message make blanks and the empty text visible when a case fails.
        EXPECT_DOUBLE_EQ(LevelFile::readReal(c.text), c.real) << '"' << c.text << '"';
        EXPECT_EQ(LevelFile::readWhole(c.text), c.whole) << '"' << c.text << '"';
    }
}

// An empty text gives no pieces at all, while an empty place between or before commas gives an
// empty piece. Blanks stay part of a name, so " sheep" is not equal to "sheep".
TEST(LevelFileObjects, SplitAtEveryCommaWithoutTrimming) {
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {}},
        {"base", {"base"}},
        {"pillar, sheep", {"pillar", " sheep"}},
        {"sheep,pillar", {"sheep", "pillar"}},
        {"pillar ,sheep", {"pillar ", "sheep"}},
        {"a,,b", {"a", "", "b"}},
        {",base", {"", "base"}},
        {"Sheep", {"Sheep"}},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelFile::split(c.text), c.pieces) << c.text;
}

// One document holds values as attributes, as child elements and in both forms at once. The
// comment and the element called other must be skipped without using up a tile number.
TEST(LevelFileTiles, EveryValueFromAnAttributeOrAChildElement) {
    auto file = readText(R"(<Tiles>
        <!-- a comment is not a tile -->
        <tile type="lowLand" point="-1"><tileObjects>base</tileObjects></tile>
        <other type="land"/>
        <tile type="land" point="300.7" pillarType="2">
          <tileObjects>pillar, sheep</tileObjects>
          <pillarPosition>410.5</pillarPosition>
          <pillarType>1</pillarType>
          <sheepPosition>ground</sheepPosition>
          <rope>TRUE</rope>
        </tile>
        <tile><pillarType>abc</pillarType><point>77</point></tile>
      </Tiles>)");
    ASSERT_TRUE(file);
    // Three tiles are numbered 0 to 2, so lastTile() is one more than the highest index used
    // below.
    ASSERT_EQ(file->lastTile(), 3);
    const auto& base = file->tile(0);
    EXPECT_EQ(base.text("type"), "lowLand");
    EXPECT_EQ(base.real("point"), -1);
    EXPECT_EQ(base.objects(), std::vector<std::string>{"base"});

    const auto& t = file->tile(1);
    EXPECT_EQ(t.text("type"), "land");
    EXPECT_DOUBLE_EQ(t.real("point"), 300.7);
    // The same text serves both readings: real() keeps 300.7 and whole() cuts it to 300.
    EXPECT_EQ(t.whole("point"), 300);
    EXPECT_EQ(t.objects(), (std::vector<std::string>{"pillar", " sheep"}));
    EXPECT_DOUBLE_EQ(t.real("pillarPosition"), 410.5);
    EXPECT_EQ(t.whole("pillarType"), 2) << "the attribute comes before the element";
    EXPECT_EQ(t.text("sheepPosition"), "ground");
    EXPECT_EQ(t.text("rope"), "TRUE") << "texts are kept as they stand";
    EXPECT_EQ(t.text("spikeSpeed"), "") << "absent reads as the empty text";
    // An absent value passes through the empty text, which the number rules read as 0, so it
    // cannot be told from a written 0 here.
    EXPECT_EQ(t.real("spikeSpeed"), 0);

    const auto& bare = file->tile(2);
    EXPECT_EQ(bare.text("type"), "");
    EXPECT_TRUE(bare.objects().empty());
    EXPECT_EQ(bare.whole("pillarType"), 0) << "an unreadable number reads as 0";
    EXPECT_EQ(bare.real("point"), 77) << "point may come from an element too";
}

// A file needs a document, at least one tile, and one tile whose object list contains exactly
// "base".
TEST(LevelFileTiles, UnusableFilesAreRefused) {
    EXPECT_FALSE(LevelFile::read(nullptr, "Level_1")) << "a missing file";
    EXPECT_FALSE(readText("<Tiles/>")) << "no tile";
    EXPECT_FALSE(readText("<Tiles><!-- nothing --></Tiles>")) << "no tile";
    EXPECT_FALSE(
        readText(R"(<Tiles><tile type="land"><tileObjects>sheep</tileObjects></tile></Tiles>)"))
        << "no base";
    // Splitting keeps the blank, so the second tile holds " base", which does not match.
    EXPECT_FALSE(readText(R"(<Tiles><tile type="land"><tileObjects>pillar</tileObjects></tile>
        <tile><tileObjects>sheep, base</tileObjects></tile></Tiles>)"))
        << "a base with a blank before it is no base";
    // The first tile has no objects and the second names base last, so neither its tile nor its
    // place in the list matters.
    EXPECT_TRUE(readText(
        R"(<Tiles><tile type="land"/><tile><tileObjects>sheep,base</tileObjects></tile></Tiles>)"))
        << "a base on any tile will do";
}

}  // namespace
