#pragma once
// Speech by flite's US English "slt" voice, with the word timings of its utterance.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace storygen {

struct SpokenWord {
    std::string name;       // flite's word ("dont" for the token "don't")
    int token = 0;          // index of the text token (blank-separated piece) it was made from
    std::string tokenName;  // that token as flite read it (punctuation stripped)
    double start = 0;       // seconds into the utterance
    double end = 0;
};

struct Speech {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
    std::vector<SpokenWord> words;
    int tokenCount = 0;
};

// Synthesises one utterance. Not thread-safe: flite's voice is shared process state.
Speech speak(std::string_view text);

}  // namespace storygen
