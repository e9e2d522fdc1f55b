#include "platform/core/random.h"

namespace core {

Random& Random::instance() {
    static Random random;
    return random;
}

double Random::uniform() {
    // 53 random bits give every double in [0, 1) with equal spacing.
    return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

double Random::uniform(double low, double high) {
    return low + uniform() * (high - low);
}

int Random::integer(int low, int high) {
    if (high <= low) return low;
    std::uniform_int_distribution<int> dist(low, high);
    return dist(engine_);
}

}  // namespace core
