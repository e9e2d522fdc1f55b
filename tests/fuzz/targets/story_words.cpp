// The storybook's page text and cue points: pages::splitWords, wordSoundName,
// parseCuePoints, layoutWords and stepHighlight. The first line is the cue list, the rest
// the page text.
#include "scenes/Pages/StoryWords.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::asText(data, size);
    std::size_t newline = text.find('\n');
    // Without a newline, substr(0, npos) takes the whole input as cues and the page text stays
    // empty. "1,2\nA cat" gives the cues "1,2" and the page "A cat".
    std::string_view cueText = text.substr(0, newline);
    std::string_view pageText =
        newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    std::vector<int> cues = pages::parseCuePoints(cueText);
    std::vector<std::string> words = pages::splitWords(pageText);
    std::vector<double> widths;
    for (const auto& w : words) {
        if (auto name = pages::wordSoundName(w)) {
            // Either slash could turn a word of the page into a path to another folder.
            if (name->find('/') != std::string::npos || name->find('\\') != std::string::npos)
                __builtin_trap();
        }
        // The widths are made up, eight units a byte, so "cat" is 24 wide.
        widths.push_back(8.0 * static_cast<double>(w.size()));
    }
    pages::LineLayout layout = pages::layoutWords(widths);
    if (layout.words.size() != words.size()) __builtin_trap();
    for (int line = 0; line < pages::LineLayout::kLines; ++line) (void)layout.lineX(line);
    std::vector<pages::WordColour> colours(words.size(), pages::WordColour::Black);
    // The number of cues need not match the number of words, and the last clock value does not fit
    // in 32 bits.
    for (long long clock : {-1LL, 0LL, 500LL, 5000LL, 1LL << 40})
        (void)pages::stepHighlight(cues, clock, colours);
    for (int page : {1, 37, static_cast<int>(size % 50)}) (void)pages::musicForPage(page);
    return 0;
}
