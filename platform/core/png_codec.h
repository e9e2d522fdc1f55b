#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/image.h"

namespace core {

struct PngOptions {
    int compressionLevel = 6;   // 0..9
    bool opaque = false;        // write RGB, dropping alpha (faster, smaller)
    bool upFilterOnly = false;  // the "up" filter instead of adaptive filtering
};

// Encodes straight-alpha RGBA pixels as PNG bytes; empty on failure.
std::vector<std::uint8_t> encodePng(const Image& image, const PngOptions& options = {});
// Decodes PNG bytes to straight-alpha RGBA; nullopt (with a reason) when they do not decode.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace core
