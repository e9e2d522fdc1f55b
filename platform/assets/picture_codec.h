#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/core/image.h"

namespace assets {

// Decodes PNG or JPEG bytes (told apart by their signature) to straight RGBA.
// Safe to call from any thread.
std::optional<core::Image> decodePicture(std::span<const std::uint8_t> bytes,
                                         std::string* error = nullptr);

}  // namespace assets
