// The storybook's word rules: word splitting, word-sound names, cue lists, line layout and
// the narration highlight.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/scenes/Pages/StoryWords.h"
#include "tests/support/page_music_table.h"

using namespace pages;

// The blank belongs to the piece before it, even at the end of the text. Empty text therefore
// gives one piece holding just a blank, not an empty list.
TEST(SplitWords, EveryPieceIsFollowedByOneBlank) {
    EXPECT_EQ(splitWords("The dragons flew."),
              (std::vector<std::string>{"The ", "dragons ", "flew. "}));
    EXPECT_EQ(splitWords("a  b"), (std::vector<std::string>{"a ", " ", "b "}));
    EXPECT_EQ(splitWords(""), (std::vector<std::string>{" "}));
}

struct NameCase {
    const char* word;
    // Two different outcomes without a usable name: an empty string when nothing is left of the
    // word, and nullopt when the word is refused.
    std::optional<std::string> name;
};

class WordSoundName : public testing::TestWithParam<NameCase> {};

TEST_P(WordSoundName, FollowsTheFileNameRule) {
    EXPECT_EQ(wordSoundName(GetParam().word), GetParam().name);
}

// The rows show the rule: sentence marks, double quotes and hyphens drop out, even inside a word,
// while apostrophes and round brackets stay. Letters are put in upper case beyond ASCII too, so
// "œuvre " gives "ŒUVRE".
INSTANTIATE_TEST_SUITE_P(
    Table, WordSoundName,
    testing::Values(NameCase{"dragons ", "DRAGONS"}, NameCase{"Sheep! ", "SHEEP"},
                    NameCase{"\"Hear ", "HEAR"}, NameCase{"ye,\" ", "YE"}, NameCase{"too; ", "TOO"},
                    NameCase{"why? ", "WHY"}, NameCase{"well-known: ", "WELLKNOWN"},
                    NameCase{"Dr.No ", "DRNO"}, NameCase{"don't ", "DON'T"},
                    NameCase{"king's ", "KING'S"}, NameCase{"(wow) ", "(WOW)"},
                    NameCase{"café ", "CAFÉ"}, NameCase{"ÿes ", "ŸES"}, NameCase{"œuvre ", "ŒUVRE"},
                    NameCase{"łódź ", "ŁÓDŹ"}, NameCase{"Ünter ", "ÜNTER"}, NameCase{" ", ""},
                    NameCase{"... ", ""},
                    // names that would leave the sound folder, or are not text, give no sound
                    NameCase{"and/or ", std::nullopt}, NameCase{"../../etc/passwd ", std::nullopt},
                    NameCase{"back\\slash ", std::nullopt}, NameCase{"tab\tword ", std::nullopt},
                    NameCase{"bad\xff ", std::nullopt}, NameCase{"cut\xc3", std::nullopt}));

// A bad entry turns into 0 but keeps its place, so the cues after it still belong to their own
// words. A fraction is cut off, and a number followed by letters or too large for an int counts as
// bad.
TEST(ParseCuePoints, ReadsWholeMillisecondsAndZeroForAnythingElse) {
    EXPECT_EQ(parseCuePoints("0, 250, 1000"), (std::vector<int>{0, 250, 1000}));
    EXPECT_EQ(parseCuePoints("10, x, 30"), (std::vector<int>{10, 0, 30}));
    EXPECT_EQ(parseCuePoints("12.9, -4, 1e99, 40abc"), (std::vector<int>{12, -4, 0, 0}));
    EXPECT_EQ(parseCuePoints(""), (std::vector<int>{0}));
    EXPECT_EQ(parseCuePoints("5,6"), (std::vector<int>{0}));  // only ", " separates
    EXPECT_EQ(parseCuePoints("\n  7, 8\n"), (std::vector<int>{7, 8}));
}

TEST(LayoutWords, FillsLinesBelowTheLimitAndCentresThem) {
    LineLayout l = layoutWords({400, 400, 100});  // 400 + 400 = 800 < 850, 900 is not
    EXPECT_EQ(l.words[0].line, 0);
    EXPECT_EQ(l.words[0].x, 5);
    EXPECT_EQ(l.words[1].line, 0);
    EXPECT_EQ(l.words[1].x, 405);
    EXPECT_EQ(l.words[2].line, 1);
    EXPECT_EQ(l.words[2].x, 5);
    EXPECT_EQ(l.extent[0], 800);
    EXPECT_EQ(l.shownLines, 2);
    // A line wider than 765 shifts left of 300: (765 - 800) / 2 is -17.5, so the line starts at
    // 282.
    EXPECT_EQ(l.lineX(0), std::floor(300 + (765 - 800) / 2.0));
    // The second line holds only the word of width 100: 300 + 665 / 2 is 632.5, cut down to 632.
    EXPECT_EQ(l.lineX(1), 632);
    EXPECT_EQ(LineLayout::lineY(1), 30);
}

// The fraction is dropped after each word and not carried on: 10.7 becomes 10, then 30.2 becomes
// 30. Rounding only at the end would let later words drift from these positions.
TEST(LayoutWords, PlacesWordsAtTheWholePartOfTheExtent) {
    LineLayout l = layoutWords({10.7, 20.2, 5});
    EXPECT_EQ(l.words[1].x, 15);        // 5 + floor(10.7)
    EXPECT_EQ(l.words[2].x, 35);        // 5 + floor(10 + 20.2)
    EXPECT_DOUBLE_EQ(l.extent[0], 35);  // 30 + 5
}

// The sum must stay below 850, and 425 + 425 reaches it exactly.
TEST(LayoutWords, ExactlyTheLimitStartsANewLine) {
    LineLayout l = layoutWords({425, 425});
    EXPECT_EQ(l.words[1].line, 1);
}

// There is no sixth line, so a word that does not fit on line index 4 gets line -1. The words
// after it are still tried against the same remaining room.
TEST(LayoutWords, TheFifthLineDropsWhatDoesNotFitButKeepsTrying) {
    std::vector<double> widths(5, 800);  // one word a line
    widths.push_back(100);               // does not fit after 800 on line 5
    widths.push_back(30);                // fits: 800 + 30 < 850
    LineLayout l = layoutWords(widths);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(l.words[i].line, i);
    EXPECT_EQ(l.words[5].line, -1);
    EXPECT_EQ(l.words[6].line, 4);
    EXPECT_EQ(l.shownLines, 5);
}

TEST(LayoutWords, AWordTooWideForAnyLineIsLeftOut) {
    LineLayout l = layoutWords({850, 50});
    EXPECT_EQ(l.words[0].line, -1);
    EXPECT_EQ(l.words[1].line, 0);
    EXPECT_EQ(l.words[1].x, 5);
    EXPECT_EQ(layoutWords({}).shownLines, 1);
    EXPECT_EQ(layoutWords({900}).shownLines, 1);
}

namespace {
// Builds the expected colours: n words, all black except those at the given indexes.
std::vector<WordColour> blues(std::initializer_list<int> blue, std::size_t n) {
    std::vector<WordColour> c(n, WordColour::Black);
    for (int i : blue) c[i] = WordColour::Blue;
    return c;
}
}  // namespace

// The same colours go through all the steps, so this also checks that a word is put out again when
// a later one lights. The jump from 101 to 350 passes over word 1 without lighting it.
TEST(StepHighlight, OnlyTheWordOfTheLatestPassedCueIsBlue) {
    const std::vector<int> cues{100, 200, 300, 400};  // three words and the end mark
    std::vector<WordColour> colours(3, WordColour::Black);
    EXPECT_FALSE(stepHighlight(cues, 100, colours));  // not strictly past yet
    EXPECT_EQ(colours, blues({}, 3));
    EXPECT_FALSE(stepHighlight(cues, 101, colours));
    EXPECT_EQ(colours, blues({0}, 3));
    EXPECT_FALSE(stepHighlight(cues, 350, colours));  // a big gap: two cues at once
    EXPECT_EQ(colours, blues({2}, 3));
    // Two limits differ by one step: the return value turns true when the clock reaches the last
    // cue, but the colours change only once the clock is past it.
    EXPECT_TRUE(stepHighlight(cues, 400, colours));  // end reached, not yet passed
    EXPECT_EQ(colours, blues({2}, 3));
    EXPECT_TRUE(stepHighlight(cues, 401, colours));  // end mark passed: all black
    EXPECT_EQ(colours, blues({}, 3));
}

// With fewer cues than words, the last cue is both the start of word 1 and the end of the page, so
// the call returns true while that word stays blue.
TEST(StepHighlight, AShortCueListEndsAtItsLastValue) {
    std::vector<WordColour> colours(4, WordColour::Black);
    EXPECT_TRUE(stepHighlight({0, 50}, 60, colours));  // words 2 and 3 never light
    EXPECT_EQ(colours, blues({1}, 4));
}

// At 150 the latest cue passed is index 1, which has no word, so word 0 goes black and nothing
// else lights. The page still runs until the last cue, 200.
TEST(StepHighlight, ExtraCuesColourNothingAndOnlyTheLastEnds) {
    std::vector<WordColour> colours(1, WordColour::Black);
    EXPECT_FALSE(stepHighlight({0, 100, 200}, 150, colours));
    EXPECT_EQ(colours, blues({}, 1));
    EXPECT_TRUE(stepHighlight({0, 100, 200}, 200, colours));
}

TEST(MusicForPage, EveryPageHasItsTrackAndNeighboursDiffer) {
    const auto& table = testsupport::pageMusicTable();
    int pages = 0;
    for (const auto& [track, list] : table) {
        for (int page : list) {
            EXPECT_EQ(musicForPage(page), track) << "page " << page;
            ++pages;
        }
    }
    // Together with the comparisons above, this shows that the table covers the whole story: a
    // page left out would make the count too small.
    EXPECT_EQ(pages, 37);
    // Stops at 36, because each step also looks at the page after it.
    for (int page = 1; page < 37; ++page) EXPECT_NE(musicForPage(page), musicForPage(page + 1));
    EXPECT_EQ(musicForPage(14), "Music3");
    EXPECT_EQ(musicForPage(13), "Music6");
}
