#pragma once
#include <cstdint>
#include <functional>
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
// The same bytes from 32-bit ARGB words (0xAARRGGBB, straight alpha, rows top to bottom
// without padding), a row at a time: no picture-sized copy is made.
std::vector<std::uint8_t> encodePngArgb(const std::uint32_t* words, int width, int height,
                                        const PngOptions& options = {});
// Decodes PNG bytes to straight-alpha RGBA; nullopt (with a reason) when they do not decode.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// Whether the bytes start as a PNG file does (the first four bytes of its signature).
bool hasPngSignature(std::span<const std::uint8_t> bytes);
// Decodes PNG bytes straight into 32-bit ARGB words (0xAARRGGBB, straight alpha, each word
// or-ed with orMask): `allocate` is asked once for width x height words, rows top to bottom
// without padding, which the decoder then writes in full. False (with a reason) when the
// bytes do not decode, or `allocate` gives null; the words may then be partly written.
bool decodePngArgb(std::span<const std::uint8_t> bytes,
                   const std::function<std::uint32_t*(int width, int height)>& allocate,
                   std::uint32_t orMask = 0, std::string* error = nullptr);

}  // namespace core
