#pragma once
#include <cstdint>

namespace core {

// The one virtual time source every clock of the program reads.
// Headless it advances exactly one frame per step; in a window the host feeds it
// the wall clock in whole frames, so both modes see the same per-frame arithmetic.
class VirtualClock {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    static VirtualClock& instance();

    double seconds() const { return static_cast<double>(frames_) * kFrameSeconds; }
    std::int64_t milliseconds() const { return static_cast<std::int64_t>(seconds() * 1000.0); }
    std::int64_t frames() const { return frames_; }

    void advanceFrame() { ++frames_; }
    void reset() { frames_ = 0; }

  private:
    std::int64_t frames_ = 0;
};

}  // namespace core
