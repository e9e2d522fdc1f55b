// Particle emitter descriptions (.pex XML): particles::EmitterConfig::fromPex, and a
// system of that description emitting for a few frames.
#include "platform/particles/emitter_config.h"
#include "platform/particles/particle_system.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    static const auto texture = gpu::Texture::fromImage(core::Image(8, 8));
    auto config = particles::EmitterConfig::fromPex(fuzz::asText(data, size), "fuzz.pex");
    if (!config) return 0;
    auto system = std::make_shared<particles::ParticleSystem>(*config, texture);
    system->start();
    for (int frame = 0; frame < 5; ++frame) system->advanceTime(1.0 / 60);
    system->stop();
    system->advanceTime(1.0 / 60);
    system->dispose();
    return 0;
}
