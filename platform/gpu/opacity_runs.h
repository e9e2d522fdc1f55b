#pragma once
// Where a picture is fully transparent, fully opaque or neither, row by row: lets the software
// canvas skip what cannot change the frame and copy what covers it.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/image.h"

namespace gpu {

class OpacityRuns {
  public:
    enum class Kind : std::uint8_t {
        Clear,   // every alpha 0
        Opaque,  // every alpha 255
        Mixed,   // anything else, and runs of the other two too short to pay for themselves
    };
    struct Run {
        int end;  // one past its last pixel; it begins where the run before it ends, or at 0
        Kind kind;
    };
    // Clear and opaque stretches shorter than this are counted as mixed.
    static constexpr int kShortest = 8;

    explicit OpacityRuns(const core::Image& image);

    // Row y's runs from left to right; the last one ends at the picture's width.
    std::span<const Run> row(int y) const;
    int height() const { return static_cast<int>(rowEnd_.size()); }

  private:
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rowEnd_;  // one past each row's last run
};

}  // namespace gpu
