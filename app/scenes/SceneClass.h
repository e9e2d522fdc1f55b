#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/gpu/display_object.h"

// A kind of scene the switcher can build: its name and how one is made. Every scene takes
// one argument, which the switcher always passes as -1 and which no scene uses.
struct SceneClass {
    std::string name;
    std::function<std::shared_ptr<gpu::DisplayObject>(int)> make;
};
