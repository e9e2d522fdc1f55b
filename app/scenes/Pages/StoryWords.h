#pragma once
// The storybook's word rules, free of any display or sound: how a page's text becomes
// words, how a word names its sound file, how the cue list is read, how words fill the
// five lines of the reader bar and how the narration clock colours them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pages {

// The page text split at every single blank; each piece is followed by one blank.
// Two blanks in a row give a word of one blank.
std::vector<std::string> splitWords(std::string_view pageText);

// The word-sound asset name of a word: the word without blanks, ".", ",", "!", double
// quotes, ":", "-", ";" or "?", in capitals (ASCII and the accented Latin letters).
// Apostrophes and every other character stay. A name that could leave the sound folder
// (a path separator or a control character in it) gives no name: the word has no sound.
std::optional<std::string> wordSoundName(std::string_view word);

// The cue list: pieces separated by ", ", each read as a whole number of milliseconds;
// a piece that is not a number reads as 0.
std::vector<int> parseCuePoints(std::string_view text);

// Where the words of a page go in the reader bar.
struct LineLayout {
    static constexpr int kLines = 5;
    static constexpr double kLimit = 850.0;

    struct Placement {
        int line = -1;  // 0..4, or -1 when the word is left out
        double x = 0;   // x inside its line
    };
    std::vector<Placement> words;
    double extent[kLines] = {};  // left edge of the first word to right edge of the last
    int shownLines = 1;          // lines 1 up to the last line holding a word (at least 1)

    // Line k (0-based) sits at y = 30 k and at this x, centring it on about 687.5.
    static double lineY(int line) { return 30.0 * line; }
    double lineX(int line) const;
};

LineLayout layoutWords(const std::vector<double>& widths);

// The word colours of one narration step.
enum class WordColour { Black, Blue };

// Colours the words for a narration clock: for every cue index i from 0 upward whose cue
// point the clock has strictly passed, word i (if any) turns blue and word i-1 black.
// Returns true when the clock has reached the last cue point (the narration is over).
bool stepHighlight(const std::vector<int>& cues, long long clock, std::vector<WordColour>& colours);

}  // namespace pages

namespace pages {

// The page-music track of a page (1..37): "Music1" to "Music12".
std::string musicForPage(int page);

}  // namespace pages
