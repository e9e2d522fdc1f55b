// Skeleton data and part atlases: skeleton::SkeletonData::fromText and
// skeleton::readAtlasDescription, then building every armature, playing every animation
// with cross-fades and long steps, hiding bones and measuring the pose.
// An input whose text has "SubTexture" is read as an atlas first and lends its parts, so
// poses are drawn (into a small software picture) as well.
#include <SDL.h>

#include <string>

#include "platform/gpu/container.h"
#include "platform/gpu/painter.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/world_clock.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Draws into a small software picture: every pose goes through the batcher too.
gpu::Painter& painter() {
    static SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_XRGB8888);
    static gpu::Painter p(SDL_CreateSoftwareRenderer(surface));
    return p;
}

void play(const skeleton::Factory& factory, const skeleton::SkeletonData& data) {
    skeleton::WorldClock clock;
    auto parent = std::make_shared<gpu::Sprite>();
    for (const auto& armatureData : data.armatures) {
        auto armature = factory.buildArmature(armatureData.name);
        if (!armature) __builtin_trap();  // it is in the factory's newest data
        clock.add(armature);
        parent->addChild(armature->display());
        armature->display()->setScaleX(-1.5);
        int events = 0;
        armature->addFrameEventListener([&](const skeleton::FrameEvent&) { ++events; });
        for (const auto& bone : armatureData.bones) armature->setBoneVisible(bone.name, false);
        double fade = 0;
        for (const auto& animation : armatureData.animations) {
            armature->gotoAndPlay(animation.name, fade);
            fade = fade == 0 ? skeleton::kDataFade : 0.1;
            for (double step : {0.0, 1.0 / 60, 0.37, 1e7}) clock.advanceTime(step);
            if (!armatureData.bones.empty())
                armature->setBoneVisible(armatureData.bones.front().name, true);
            (void)armature->display()->getBounds(parent.get());
            (void)armature->display()->hitTest({0, 0});
            gpu::RenderState state;
            state.matrix = armature->display()->transformationMatrix();
            armature->display()->render(painter(), state);
            painter().flush();
        }
        // Each event comes at most once per pass and once for a long step.
        std::size_t most = 0;
        for (const auto& animation : armatureData.animations) most += animation.events.size();
        if (events > static_cast<int>(most) * 64) __builtin_trap();
    }
    clock.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    static const auto page = gpu::Texture::fromImage(core::Image(64, 64));
    std::string_view text = fuzz::asText(data, size);
    skeleton::Factory factory;
    if (text.find("SubTexture") != std::string_view::npos) {
        auto atlas = skeleton::readAtlasDescription(page, text, "fuzz_texture.json");
        if (atlas) {
            for (const auto& name : atlas->atlas->getNames())
                if (!atlas->atlas->getTexture(name)) __builtin_trap();
            factory.addTextureAtlas(atlas->atlas, atlas->name);
        }
    }
    auto skeletonData = skeleton::SkeletonData::fromText(text, "fuzz_skeleton.json");
    if (!skeletonData) return 0;
    factory.addSkeletonData(skeletonData, "fuzz");
    play(factory, *skeletonData);
    return 0;
}
