/*
 * Gives the benches an off-screen SDL renderer as the runtime's output, and a synthetic texture
 * atlas to draw with it. The constructor installs the renderer and the destructor withdraws it, so
 * drawing belongs between the two.
 */
#include "bench/support/software_output.h"

#include <cstdint>

#include "platform/core/image.h"
#include "platform/gpu/texture.h"
#include "platform/host/runtime.h"

namespace benchsupport {

SoftwareOutput::SoftwareOutput() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1366, 768, 32, SDL_PIXELFORMAT_XRGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    host::Runtime::instance().setOutput(nullptr, renderer);
    host::Runtime::instance().setOutputSize(1366, 768);
}

SoftwareOutput::~SoftwareOutput() {
    // The runtime lets go first, so that it holds no pointer to a destroyed renderer; the renderer
    // then goes before the surface it draws into.
    host::Runtime::instance().setOutput(nullptr, nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void SoftwareOutput::clear() const {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

std::shared_ptr<gpu::TextureAtlas> gradientAtlas(const std::string& prefix, double width,
                                                 double height) {
    core::Image sheet(128, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 128; ++x) {
            std::uint8_t* p = sheet.pixel(x, y);
            // Both products fit a byte: 127 * 2 = 254 and 31 * 8 = 248.
            p[0] = static_cast<std::uint8_t>(x * 2);
            p[1] = static_cast<std::uint8_t>(y * 8);
            p[2] = 200;
            p[3] = 255;
        }
    }
    auto atlas = std::make_shared<gpu::TextureAtlas>(gpu::Texture::fromImage(std::move(sheet)));
    for (int i = 0; i < 4; ++i)
        atlas->addRegion(prefix + std::to_string(i), {i * 32.0, 0, width, height});
    return atlas;
}

}  // namespace benchsupport
