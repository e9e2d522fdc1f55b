/*
 * Splits each row of a picture into runs of clear, opaque or mixed pixels by scanning the alpha
 * bytes once, in the constructor. The runs of all rows share one vector, and rowEnd_ marks where
 * each row stops, so row() only has to cut out a slice.
 */
#include "platform/gpu/opacity_runs.h"

namespace gpu {

namespace {

OpacityRuns::Kind kindOf(std::uint8_t alpha) {
    if (alpha == 0) return OpacityRuns::Kind::Clear;
    return alpha == 255 ? OpacityRuns::Kind::Opaque : OpacityRuns::Kind::Mixed;
}

}  // namespace

OpacityRuns::OpacityRuns(const core::Image& image) {
    if (image.empty()) return;
    rowEnd_.reserve(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* alpha = image.pixel(0, y) + 3;
        const std::size_t first = runs_.size();
        for (int x = 0; x < image.width;) {
            Kind kind = kindOf(alpha[x * 4]);
            int end = x + 1;
            while (end < image.width && kindOf(alpha[end * 4]) == kind) ++end;
            // Demoting before merging lets short stretches join their neighbours: 3 opaque, 4
            // mixed and 20 clear pixels become Mixed up to 7 and Clear up to 27.
            if (kind != Kind::Mixed && end - x < kShortest) kind = Kind::Mixed;
            if (runs_.size() > first && runs_.back().kind == kind)
                runs_.back().end = end;
            else
                runs_.push_back({end, kind});
            x = end;
        }
        rowEnd_.push_back(static_cast<std::uint32_t>(runs_.size()));
    }
}

std::span<const OpacityRuns::Run> OpacityRuns::row(int y) const {
    if (y < 0 || y >= height()) return {};
    const std::uint32_t begin = y == 0 ? 0 : rowEnd_[static_cast<std::size_t>(y) - 1];
    return {runs_.data() + begin, rowEnd_[static_cast<std::size_t>(y)] - begin};
}

}  // namespace gpu
