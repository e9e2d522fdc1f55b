#pragma once
#include <filesystem>
#include <string>

#include "platform/core/image.h"

namespace host {

// Writes a captured frame as an opaque PNG file, making its folder when missing.
// False with a reason in *error when it cannot be written.
bool writeFramePng(const core::Image& frame, const std::filesystem::path& file, std::string* error);

}  // namespace host
