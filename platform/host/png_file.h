#pragma once
#include <filesystem>
#include <string>

#include "platform/core/image.h"

namespace host {

// Writes a captured frame as an opaque PNG file, replacing the file atomically (a failed
// write leaves an earlier file as it was). The folder must exist: none is made. False with a
// reason in *error when it cannot be written.
bool writeFramePng(const core::Image& frame, const std::filesystem::path& file, std::string* error);

}  // namespace host
