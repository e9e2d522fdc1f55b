/*
 * Searches both sides of a loop's wrapped joint for its quietest upward zero crossing and rotates
 * the samples in place to begin there.
 */
#include "tools/assetgen/src/loop_seam.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

void startAtZeroCrossing(Audio& audio) {
    const long n = static_cast<long>(audio.samples.size());
    if (n < 2) return;
    const long reach = std::min(n / 2, static_cast<long>(kZeroCrossingSearch * kSampleRate));
    auto at = [&](long i) { return audio.samples[static_cast<std::size_t>(((i % n) + n) % n)]; };
    long best = -1;
    float quietest = 0;
    for (long d = -reach; d <= reach; ++d) {
        const float before = at(d - 1), here = at(d);
        if (!(before < 0 && here >= 0)) continue;
        const float loudness = std::fabs(before) + std::fabs(here);
        if (best < 0 || loudness < quietest) {
            // A crossing before the old start wraps into range: with 1000 samples, d = -3 gives
            // 997, so sample 997 becomes first and 996 last.
            best = ((d % n) + n) % n;
            quietest = loudness;
        }
    }
    if (best <= 0) return;
    std::rotate(audio.samples.begin(), audio.samples.begin() + best, audio.samples.end());
}

}  // namespace assetgen
