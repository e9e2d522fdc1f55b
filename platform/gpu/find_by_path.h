#pragma once
#include <memory>
#include <string_view>

#include "platform/gpu/display_object.h"

namespace gpu {

// Finds an object by a path of display names separated by '/', starting with `from`'s own
// name ("root/menu/playButton"; the first part may also be omitted: "menu/playButton").
// Each part names a child of the previous object; null when any part is missing.
std::shared_ptr<DisplayObject> findByPath(const std::shared_ptr<DisplayObject>& from,
                                          std::string_view path);

}  // namespace gpu
