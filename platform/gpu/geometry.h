#pragma once
#include "platform/core/geometry.h"

namespace gpu {

using core::Matrix;
using core::Point;
using core::Rect;

}  // namespace gpu
