#pragma once
#include "platform/core/image.h"

// The built-in pictures of the start-up: the picture itself and the progress bar's frame
// and bar.
namespace StartupPictures {

core::Image picture();
core::Image progressFrame();
core::Image progressBar();

}  // namespace StartupPictures
