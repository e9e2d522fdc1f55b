/*
 * Turns text into samples and word times: flite synthesises one utterance, whose wave is copied
 * and whose tokens are then walked for their words.
 */
#include "tools/storygen/speech.h"

#include <flite/flite.h>

#include <stdexcept>

extern "C" cst_voice* register_cmu_us_slt(const char* voxdir);

namespace storygen {

namespace {

cst_voice* voice() {
    static cst_voice* v = [] {
        flite_init();
        return register_cmu_us_slt(nullptr);
    }();
    return v;
}

}  // namespace

Speech speak(std::string_view text) {
    std::string owned(text);
    cst_utterance* utt = flite_synth_text(owned.c_str(), voice());
    if (!utt) throw std::runtime_error("flite could not speak: " + owned);
    Speech speech;
    cst_wave* wave = utt_wave(utt);
    speech.sampleRate = wave->sample_rate;
    speech.samples.assign(wave->samples, wave->samples + wave->num_samples * wave->num_channels);
    int token = 0;
    // The count advances even for a token without words: if the second of three has none, words
    // carry 0 and 2 and tokenCount is 3.
    for (cst_item* t = relation_head(utt_relation(utt, "Token")); t; t = item_next(t), ++token) {
        for (cst_item* w = item_daughter(t); w; w = item_next(w)) {
            SpokenWord word;
            word.name = item_feat_string(w, "name");
            word.token = token;
            word.tokenName = item_feat_string(t, "name");
            // A word starts where the segment before its first syllable's first segment ends.
            word.start = ffeature_float(w, "R:SylStructure.daughter1.daughter1.R:Segment.p.end");
            word.end = ffeature_float(w, "R:SylStructure.daughtern.daughtern.R:Segment.end");
            speech.words.push_back(std::move(word));
        }
    }
    speech.tokenCount = token;
    // Samples and names were copied out above, because the utterance owns the originals.
    delete_utterance(utt);
    return speech;
}

}  // namespace storygen
