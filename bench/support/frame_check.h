#pragma once
#include <filesystem>
#include <optional>

#include "platform/core/image.h"

namespace benchsupport {

// The frame tools' common part, to check that a change of the renderer keeps the pictures:
// `TOOL write DIR` saves each frame given as DIR/frame_NNNN.png; `TOOL compare DIR` compares
// each with its file pixel by pixel and, for each frame that differs, writes DIR/diff_NNNN.png
// (differing pixels white, the rest dimmed), DIR/now_NNNN.png and DIR/unmatched_NNNN.png (in
// red, the pixels that no shift by one pixel and no rounding by 2 levels explains).
class FrameCheck {
  public:
    // From `TOOL write|compare DIR`; prints the usage and gives nothing when they are wrong.
    static std::optional<FrameCheck> fromArgs(const char* tool, int argc, char** argv);

    // Writes or compares frame number `frame`.
    void check(int frame, const core::Image& now);
    // Prints the summary; the exit code: 0 when every frame was written or matched.
    int finish() const;

  private:
    FrameCheck(bool write, std::filesystem::path dir) : write_(write), dir_(std::move(dir)) {}
    bool write_;
    std::filesystem::path dir_;
    int frames_ = 0;
    int failures_ = 0;
};

}  // namespace benchsupport
