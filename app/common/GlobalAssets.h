#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/gpu/texture.h"

// What the scene switcher and the scenes take from the global asset set: its load with
// progress reports (0 to 1, the last exactly 1) and its pictures by name.
class GlobalAssets {
  public:
    virtual ~GlobalAssets() = default;

    virtual void loadQueue(std::function<void(double ratio)> onProgress) = 0;
    // Null when the set holds no picture of that name.
    virtual gpu::TexturePtr getTexture(const std::string& name) const = 0;
};
