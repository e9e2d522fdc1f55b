#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/image.h"

namespace assetgen {

// Baseline JPEG (4:2:0, accurate DCT) of an RGBA picture, alpha dropped; throws on failure.
std::vector<std::uint8_t> encodeJpeg(const core::Image& image, int quality = 90);

}  // namespace assetgen
