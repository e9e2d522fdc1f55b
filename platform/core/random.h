#pragma once
#include <cstdint>
#include <random>

namespace core {

// The one injectable, seedable source of randomness.
class Random {
  public:
    static Random& instance();

    void seed(std::uint64_t seed) { engine_.seed(seed); }
    double uniform();                         // [0, 1)
    double uniform(double low, double high);  // [low, high)
    int integer(int low, int high);           // [low, high], inclusive

  private:
    std::mt19937_64 engine_{0x5eedULL};
};

}  // namespace core
