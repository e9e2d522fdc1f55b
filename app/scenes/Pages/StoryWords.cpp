/*
 * Supplies the storybook's word handling as functions that keep no state between calls. Lists are
 * matched by index, so an unusable entry is marked and not removed: a bad cue becomes 0 and a word
 * that does not fit keeps line -1. Sound names are made by decoding a word's UTF-8, dropping
 * punctuation, capitalising each character and encoding it again. Only stepHighlight() changes its
 * caller's data, writing the colours in place.
 */
#include "scenes/Pages/StoryWords.h"

#include <charconv>
#include <cmath>

namespace pages {

// "a  b" gives "a ", " " and "b "; an empty text gives the single word " ", so the result is never
// empty.
std::vector<std::string> splitWords(std::string_view pageText) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        std::size_t blank = pageText.find(' ', start);
        std::string_view piece = pageText.substr(
            start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
        words.emplace_back(std::string(piece) + " ");
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return words;
}

namespace {

bool isDropped(char c) {
    switch (c) {
        case ' ':
        case '.':
        case ',':
        case '!':
        case '"':
        case ':':
        case '-':
        case ';':
        case '?':
            return true;
        default:
            return false;
    }
}

// Decodes one UTF-8 code point at text[i]; returns its length, or 0 when malformed.
int decodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    // Plain char may be signed, and a byte such as 0xC3 would then be negative and fail the
    // lead-byte tests.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    // The lead byte's top bits give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
    // 11110xxx is 4. Anything else, such as a stray continuation byte, gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > text.size()) return 0;
    // Keeps the lead byte's payload bits, then each following byte adds six more: for C3 A9, 0x03
    // shifted left by 6 and joined with 0x29 is 0xE9.
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    return len;
}

// The reverse of decodeUtf8(), using the shortest form: 0xC9 is written as C3 89.
void encodeUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t toCapital(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 0x20;
    // Small and capital lie 0x20 apart here, so 0xE9 becomes 0xC9; 0xF7 is the division sign and
    // has no capital.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;  // Latin-1 letters
    // The capital of this letter lies outside Latin-1, so the fixed distance does not apply.
    if (cp == 0xFF) return 0x178;
    if (cp >= 0x100 && cp <= 0x17F) {  // Latin Extended-A: mostly capital/small pairs
        // Which half of a pair is the small letter changes within the block: 0x105 (odd) becomes
        // 0x104, but 0x17E (even) becomes 0x17D. 0x131, the dotless i, is left alone because the
        // code point before it is not its capital.
        bool pairsEvenOdd = (cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
        bool pairsOddEven = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
        if (pairsEvenOdd && (cp % 2 == 1) && cp != 0x131) return cp - 1;
        if (pairsOddEven && (cp % 2 == 0)) return cp - 1;
    }
    return cp;
}

}  // namespace

// A word made up only of dropped characters gives an empty name, which is not the same as no name.
std::optional<std::string> wordSoundName(std::string_view word) {
    std::string name;
    for (std::size_t i = 0; i < word.size();) {
        char32_t cp = 0;
        int len = decodeUtf8(word, i, cp);
        if (len == 0) return std::nullopt;  // not text: no file name can be made of it
        i += len;
        // The range test must come before the cast: 0x12E cut down to one byte would be 0x2E, a
        // full stop, and the letter would be lost.
        if (cp < 0x80 && isDropped(static_cast<char>(cp))) continue;
        if (cp == '/' || cp == '\\' || cp < 0x20 || cp == 0x7F) return std::nullopt;
        encodeUtf8(toCapital(cp), name);
    }
    return name;
}

// "100, , 300" gives 100, 0, 300, so a bad piece does not shift the cues after it; an empty text
// gives one cue of 0.
std::vector<int> parseCuePoints(std::string_view text) {
    std::vector<int> cues;
    std::size_t start = 0;
    while (true) {
        // The separator is a comma and a blank together: "100,200" stays one piece, is not wholly
        // a number and reads as 0.
        std::size_t sep = text.find(", ", start);
        std::string_view piece = text.substr(
            start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
        // from_chars skips no leading white space, and any left at the end would fail the test
        // that the whole piece was read.
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\n' ||
                                  piece.front() == '\t' || piece.front() == '\r'))
            piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\n' ||
                                  piece.back() == '\t' || piece.back() == '\r'))
            piece.remove_suffix(1);
        double value = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The range is checked before the cast because converting a double that does not fit an
        // int is undefined. A fraction is cut off, so "1200.7" gives 1200.
        bool whole = ec == std::errc() && end == piece.data() + piece.size() &&
                     std::isfinite(value) && value > -2147483648.0 && value < 2147483648.0;
        cues.push_back(whole ? static_cast<int>(value) : 0);
        if (sep == std::string_view::npos) break;
        start = sep + 2;
    }
    return cues;
}

// An extent of 465 gives 300 + 150 = 450. The line's middle is then 682.5, and the words begin 5
// further in, which makes 687.5.
double LineLayout::lineX(int line) const {
    return std::floor(300.0 + (765.0 - extent[line]) / 2.0);
}

// Fills the lines greedily in word order. Widths 100 and 50.5 go to x = 5 and x = 105 and leave an
// extent of 150.5, so a third word starts at 155.
LineLayout layoutWords(const std::vector<double>& widths) {
    LineLayout layout;
    layout.words.resize(widths.size());
    int line = 0;
    int lastUsed = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        double width = widths[i];
        if (width >= LineLayout::kLimit) continue;  // fits no line
        if (layout.extent[line] + width >= LineLayout::kLimit) {
            // Goes on instead of stopping, since a later, narrower word may still fit on this
            // line.
            if (line == LineLayout::kLines - 1) continue;  // the fifth line is full
            // The word is sure to fit here: the new line is empty and wider words were skipped
            // above.
            ++line;
        }
        layout.words[i] = {line, 5.0 + std::floor(layout.extent[line])};
        layout.extent[line] = layout.words[i].x + width - 5.0;
        lastUsed = line;
    }
    layout.shownLines = lastUsed + 1;
    return layout;
}

bool stepHighlight(const std::vector<int>& cues, long long clock,
                   std::vector<WordColour>& colours) {
    // Goes through the cues from the start on each call. With cues 0, 500, 900 and a clock of 600,
    // word 0 turns blue, then word 1 turns blue and word 0 black. The upward order matters, as
    // each word must be blackened after it was made blue; words whose cue is not yet passed keep
    // the caller's colour.
    for (std::size_t i = 0; i < cues.size(); ++i) {
        if (clock <= cues[i]) continue;
        if (i < colours.size()) colours[i] = WordColour::Blue;
        if (i > 0 && i - 1 < colours.size()) colours[i - 1] = WordColour::Black;
    }
    return cues.empty() || clock >= cues.back();
}

}  // namespace pages

namespace pages {

std::string musicForPage(int page) {
    // Indexed directly by page number, so page 8 gives "Music7"; slot 0 only keeps the numbering
    // in line, and a page outside 1..37 falls back to track 12.
    static constexpr int kTrack[38] = {
        12,  // (no page 0)
        1,  2, 3,  4, 5, 6, 12, 7, 11, 8, 9, 10, 6,  3, 11, 10, 5,  11, 12,
        9,  8, 11, 7, 9, 5, 4,  6, 9,  2, 8, 12, 11, 5, 4,  2,  10, 2,
    };
    int track = page >= 1 && page <= 37 ? kTrack[page] : 12;
    return "Music" + std::to_string(track);
}

}  // namespace pages
