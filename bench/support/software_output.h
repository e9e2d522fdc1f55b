#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/gpu/texture_atlas.h"

namespace benchsupport {

// A 1366 × 768 SDL software renderer made the runtime's output for as long as it lives, so
// the display layers draw on the CPU as they do headless.
struct SoftwareOutput {
    SoftwareOutput();
    ~SoftwareOutput();
    SoftwareOutput(const SoftwareOutput&) = delete;
    SoftwareOutput& operator=(const SoftwareOutput&) = delete;

    void clear() const;

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// A 128 × 32 opaque gradient sheet cut into four regions `prefix`0..3 of the given size, one
// every 32 pixels along the sheet.
std::shared_ptr<gpu::TextureAtlas> gradientAtlas(const std::string& prefix, double width,
                                                 double height);

}  // namespace benchsupport
